// The document's file stream: small texts gathered in a buffer, image data
// copied from file to file inside the kernel where it can be.
#include "file_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "input_file.h"

namespace pdfassembly {
namespace {

constexpr size_t kTextBufferSize = 64 * 1024;
// Used only where the kernel cannot copy between the two files itself.
constexpr size_t kCopyBufferSize = 1024 * 1024;
// copy_file_range moves at most this much per call on Linux.
constexpr uint64_t kMaxKernelCopy = 1 << 30;

}  // namespace

TFileOutputStream::TFileOutputStream(int fd)
    : fd_(fd), buffer_(std::make_unique<char[]>(kTextBufferSize)) {}

bool TFileOutputStream::Flush() {
  if (!Good()) return false;
  if (!WriteOut(buffer_.get(), buffered_)) {
    Fail();
    return false;
  }
  buffered_ = 0;
  return true;
}

bool TFileOutputStream::PutBytes(const char* data, size_t size) {
  if (buffered_ + size > kTextBufferSize) {
    if (!WriteOut(buffer_.get(), buffered_)) return false;
    buffered_ = 0;
    if (size > kTextBufferSize) return WriteOut(data, size);
  }
  std::memcpy(buffer_.get() + buffered_, data, size);
  buffered_ += size;
  return true;
}

bool TFileOutputStream::PutFileBytes(int fd, uint64_t count) {
  if (!WriteOut(buffer_.get(), buffered_)) return false;
  buffered_ = 0;
  uint64_t copied = 0;
  if (kernelCopyWorks_ && CopyInKernel(fd, copied, count)) return true;
  if (kernelCopyWorks_) return false;  // a real error, not a refusal
  return CopyThroughBuffer(fd, copied, count);
}

bool TFileOutputStream::WriteOut(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies with copy_file_range, which keeps the bytes inside the kernel. When
// the kernel refuses the pair of files before anything was copied, clears
// kernelCopyWorks_ so this and later copies go through a buffer instead.
bool TFileOutputStream::CopyInKernel(int fd, uint64_t& copied, uint64_t count) {
  loff_t inputOffset = 0;
  while (copied < count) {
    size_t chunk = static_cast<size_t>(std::min(count - copied, kMaxKernelCopy));
    ssize_t n = copy_file_range(fd, &inputOffset, fd_, nullptr, chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bool refused = errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                     errno == EOPNOTSUPP || errno == EBADF;
      if (refused && copied == 0) kernelCopyWorks_ = false;
      return false;
    }
    if (n == 0) return false;  // the file is shorter than its size said
    copied += static_cast<uint64_t>(n);
  }
  return true;
}

bool TFileOutputStream::CopyThroughBuffer(int fd, uint64_t copied, uint64_t count) {
  std::vector<char> buffer(static_cast<size_t>(std::min<uint64_t>(count - copied, kCopyBufferSize)));
  while (copied < count) {
    size_t chunk = static_cast<size_t>(std::min<uint64_t>(count - copied, buffer.size()));
    ssize_t n = ReadFully(fd, buffer.data(), chunk, copied);
    if (n != static_cast<ssize_t>(chunk)) return false;
    if (!WriteOut(buffer.data(), chunk)) return false;
    copied += chunk;
  }
  return true;
}

}  // namespace pdfassembly
