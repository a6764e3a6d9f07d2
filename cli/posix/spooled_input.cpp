// Standard input spooled on POSIX systems: a file opened with O_TMPFILE where
// the system has it (else made and unlinked at once) in $TMPDIR or /tmp, and
// reached again through /dev/fd while its descriptor is open.
#include "spooled_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace cli {
namespace {

class TPosixSpool final : public TSpooledInput {
 public:
  explicit TPosixSpool(int fd) : fd_(fd), path_("/dev/fd/" + std::to_string(fd)) {}
  ~TPosixSpool() override { close(fd_); }
  TPosixSpool(const TPosixSpool&) = delete;
  TPosixSpool& operator=(const TPosixSpool&) = delete;
  const std::string& Path() const override { return path_; }

 private:
  int fd_;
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

// Copies everything from one descriptor to the other; 0 or the errno.
int CopyAll(int from, int to) {
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    const ssize_t n = read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(to, buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w == 0 ? EIO : errno;
      done += w;
    }
  }
}

}  // namespace

std::unique_ptr<TSpooledInput> SpoolStandardInput(std::string& reason) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  const int fd = OpenUnnamed(folder);
  if (fd < 0) {
    reason = std::string("cannot make a temporary file in ") + folder + ": " + std::strerror(errno);
    return nullptr;
  }
  auto spool = std::make_unique<TPosixSpool>(fd);
  if (const int error = CopyAll(STDIN_FILENO, fd)) {
    reason = std::strerror(error);
    return nullptr;
  }
  return spool;
}

}  // namespace cli
