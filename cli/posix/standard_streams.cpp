// Standard output and error on POSIX systems: bytes written as they are, the
// terminal asked with ioctl and cleared with an escape sequence.
#include "standard_streams.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

static_assert(kStandardOutput == STDOUT_FILENO && kStandardError == STDERR_FILENO);

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing yet names no error would take nothing again.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string WriteFailureReason() { return std::strerror(errno); }

std::intptr_t StandardOutputFile() { return STDOUT_FILENO; }

bool IsTerminal(int fd) { return isatty(fd) == 1; }

size_t TerminalColumns(int fd) {
  winsize size{};
  return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::string LineClearing(int) { return "\r\033[K"; }

}  // namespace cli
