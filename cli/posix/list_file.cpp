// Reading a list file or standard input on POSIX systems.
#include "list_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace cli {
namespace {

// Owns a descriptor it opened; standard input is borrowed and left open.
class TListFile {
 public:
  explicit TListFile(const std::string& name)
      : fd_(name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)), owned_(name != "-") {}
  ~TListFile() {
    if (owned_ && fd_ >= 0) close(fd_);
  }
  TListFile(const TListFile&) = delete;
  TListFile& operator=(const TListFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// Reads fd to its end into bytes; false with errno set on a failure.
bool ReadAll(int fd, std::string& bytes) {
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.append(chunk.data(), static_cast<size_t>(n));
  }
}

}  // namespace

bool ReadListBytes(const std::string& listName, std::string& bytes, std::string& reason) {
  TListFile list(listName);
  if (list.Fd() < 0 || !ReadAll(list.Fd(), bytes)) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

// File names on POSIX systems may hold any byte but NUL and '/': a list is
// taken byte for byte, so that even a name ending in a carriage return can be
// listed.
TListConventions ListConventions() { return {}; }

}  // namespace cli
