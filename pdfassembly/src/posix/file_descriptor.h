// SPDX-License-Identifier: MIT
// One owner for an open file descriptor.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pdfassembly {

// An open file descriptor, closed when its owner goes away. Moving hands the
// descriptor over; the moved-from owner holds none.
class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() { Close(); }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closes the descriptor now; answers 0, or the errno of a failed close (the
  // descriptor is released either way, as on Linux).
  int Close() {
    if (fd_ < 0) return 0;
    const int answer = close(std::exchange(fd_, -1));
    return answer == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace pdfassembly
