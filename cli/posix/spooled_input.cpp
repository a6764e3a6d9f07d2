// SPDX-License-Identifier: MIT
// Standard input spooled on POSIX systems: a file opened with O_TMPFILE where
// the system has it (else made and unlinked at once) in $TMPDIR or /tmp, and
// reached again through /dev/fd while its descriptor is open.
#include "spooled_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/posix/owned.h"

namespace cli {
namespace {

class TPosixSpool final : public TSpooledInput {
 public:
  explicit TPosixSpool(platform::posix::TOwnedDescriptor file)
      : file_(std::move(file)), path_("/dev/fd/" + std::to_string(file_.Get())) {}
  const std::string& Path() const override { return path_; }
  int Descriptor() const { return file_.Get(); }

 private:
  platform::posix::TOwnedDescriptor file_;
  std::string path_;
};

// A new file without a name in folder; -1 with errno on failure.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // Some file systems do not offer it; a name taken away at once will do.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
  std::string name = folder + "/jpeg-to-pdf-cli-XXXXXX";
  const int fd2 = mkostemp(name.data(), O_CLOEXEC);
  if (fd2 >= 0) unlink(name.c_str());
  return fd2;
}

// 9999999999 as "9,999,999,999".
std::string WithThousands(uint64_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return grouped;
}

// Where the copy of a stream goes.
struct TCopy {
  int File;
  const std::string& Folder;
  uint64_t Longest;
};

// Writes bytes into the copy; fails saying where the copy was.
platform::TResult<void> Keep(const TCopy& copy, const char* bytes, size_t count) {
  platform::TResult<void> written = platform::WriteAll(copy.File, bytes, count);
  if (written) return written;
  const platform::TFailure& failure = written.Failure();
  return platform::TFailure{failure.Kind, failure.SystemCode,
                            "cannot copy it into " + copy.Folder + ": " + failure.Reason};
}

// Copies from the descriptor into the copy up to the stream's end; of a
// stream that does not begin as a JPEG, only what the first readings gave.
platform::TResult<void> CopyStream(int from, const TCopy& copy) {
  std::vector<char> buffer(256 * 1024);
  std::string start;  // the stream's first two bytes, as far as they have come
  uint64_t copied = 0;
  for (;;) {
    const ssize_t n = read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return platform::LastSystemFailure();
    if (n == 0) return {};
    const size_t count = static_cast<size_t>(n);
    if (start.size() < 2) start.append(buffer.data(), std::min(2 - start.size(), count));
    if (start.size() == 2 && start != "\xFF\xD8") {
      return Keep(copy, buffer.data(), static_cast<size_t>(std::min<uint64_t>(count, copy.Longest - copied)));
    }
    if (copied + count > copy.Longest) {
      return platform::Failure(platform::TFailureKind::Refused,
                               "longer than a document can hold (" + WithThousands(copy.Longest) + " bytes)");
    }
    if (platform::TResult<void> kept = Keep(copy, buffer.data(), count); !kept) return kept;
    copied += count;
  }
}

}  // namespace

platform::TResult<std::unique_ptr<TSpooledInput>> SpoolStandardInput(uint64_t longest) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  platform::posix::TOwnedDescriptor file(OpenUnnamed(folder));
  if (!file.IsOpen()) {
    const platform::TFailure failure = platform::LastSystemFailure();
    return platform::TFailure{failure.Kind, failure.SystemCode,
                              "cannot make a temporary file in " + folder + ": " + failure.Reason};
  }
  auto spool = std::make_unique<TPosixSpool>(std::move(file));
  if (platform::TResult<void> copied = CopyStream(STDIN_FILENO, {spool->Descriptor(), folder, longest}); !copied) {
    return copied.Failure();
  }
  return std::unique_ptr<TSpooledInput>(std::move(spool));
}

}  // namespace cli
