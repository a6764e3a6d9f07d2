// SPDX-License-Identifier: MIT
// Reading a list file or standard input on POSIX systems.
#include "list_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/posix/owned.h"

namespace cli {
namespace {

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

platform::TResult<std::string> ReadListBytes(const std::string& listName) {
  // Standard input is borrowed and left open; a list file is the program's own.
  platform::posix::TOwnedDescriptor list;
  if (listName != "-")
    list = platform::posix::TOwnedDescriptor(open(listName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  const int fd = listName == "-" ? STDIN_FILENO : list.Get();
  std::string bytes;
  if (fd < 0 || !ReadAll(fd, bytes)) return platform::LastSystemFailure();
  return bytes;
}

// File names on POSIX systems may hold any byte but NUL and '/': a list is
// taken byte for byte, so that even a name ending in a carriage return can be
// listed.
TListConventions ListConventions() { return {}; }

}  // namespace cli
