// SPDX-License-Identifier: MIT
// Reading a list file or standard input on POSIX systems.
#include "list_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/posix/owned.h"

namespace cli {
namespace {

class TPosixListReader final : public TListReader {
 public:
  // Reads fd, closing it at the end when owned holds it.
  TPosixListReader(int fd, platform::posix::TOwnedDescriptor owned) : fd_(fd), owned_(std::move(owned)) {}

  platform::TResult<size_t> Read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) return platform::LastSystemFailure();
    }
  }

 private:
  int fd_;
  platform::posix::TOwnedDescriptor owned_;
};

}  // namespace

platform::TResult<std::unique_ptr<TListReader>> OpenList(const std::string& listName) {
  if (listName == "-") {
    return std::unique_ptr<TListReader>(
        std::make_unique<TPosixListReader>(STDIN_FILENO, platform::posix::TOwnedDescriptor()));
  }
  platform::posix::TOwnedDescriptor list(open(listName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!list.IsOpen()) return platform::LastSystemFailure();
  const int fd = list.Get();
  return std::unique_ptr<TListReader>(std::make_unique<TPosixListReader>(fd, std::move(list)));
}

// File names on POSIX systems may hold any byte but NUL and '/': a list is
// taken byte for byte, so that even a name ending in a carriage return can be
// listed. PATH_MAX counts the NUL that ends a path.
TListConventions ListConventions() { return {.LongestPath = PATH_MAX - 1}; }

}  // namespace cli
