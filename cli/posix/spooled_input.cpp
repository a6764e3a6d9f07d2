// SPDX-License-Identifier: MIT
// Standard input spooled on POSIX systems: a file opened with O_TMPFILE where
// the system has it (else made and unlinked at once) in $TMPDIR or /tmp, and
// reached again through /dev/fd while its descriptor is open.
#include "spooled_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Copies everything from one descriptor to the other.
platform::TResult<void> CopyAll(int from, int to) {
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    const ssize_t n = read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return platform::LastSystemFailure();
    if (n == 0) return {};
    if (platform::TResult<void> written = platform::WriteAll(to, buffer.data(), static_cast<size_t>(n)); !written) {
      return written;
    }
  }
}

}  // namespace

platform::TResult<std::unique_ptr<TSpooledInput>> SpoolStandardInput() {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  platform::posix::TOwnedDescriptor file(OpenUnnamed(folder));
  if (!file.IsOpen()) {
    const platform::TFailure failure = platform::LastSystemFailure();
    return platform::TFailure{failure.Kind, failure.SystemCode,
                              "cannot make a temporary file in " + folder + ": " + failure.Reason};
  }
  auto spool = std::make_unique<TPosixSpool>(std::move(file));
  if (platform::TResult<void> copied = CopyAll(STDIN_FILENO, spool->Descriptor()); !copied) return copied.Failure();
  return std::unique_ptr<TSpooledInput>(std::move(spool));
}

}  // namespace cli
