// SPDX-License-Identifier: MIT
// Reading and writing an open file on POSIX systems.
#include "platform/file_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

TResult<size_t> ReadAt(TFileHandle file, uint64_t offset, void* buffer, size_t size) {
  const int fd = static_cast<int>(file);
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastSystemFailure();
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

TResult<void> WriteAll(TFileHandle file, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(static_cast<int>(file), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastSystemFailure();
    // A write that takes nothing yet names no error would take nothing again.
    if (n == 0) return SystemFailure(EIO);
    data += n;
    size -= static_cast<size_t>(n);
  }
  return {};
}

std::optional<uint64_t> NextDataAt(TFileHandle file, uint64_t position) {
  const off_t data = lseek(static_cast<int>(file), static_cast<off_t>(position), SEEK_DATA);
  if (data < 0 && errno == ENXIO) return std::nullopt;  // a hole to the end
  if (data > static_cast<off_t>(position)) return static_cast<uint64_t>(data);
  return position;
}

}  // namespace platform
