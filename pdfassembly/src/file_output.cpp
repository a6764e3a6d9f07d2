// The document's file stream: texts and small images gathered in a buffer,
// bigger images copied from file to file inside the kernel where it can be.
#include "file_output.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "input_file.h"

namespace pdfassembly {
namespace {

// Texts and small images. Measured over 3,000 images of 20 KB: 256 KiB takes
// 6 % less time than 64 KiB (a quarter of the writes); 1 MiB gains no more.
constexpr size_t kTextBufferSize = 256 * 1024;
// Files up to this size are read into the text buffer and go out with the texts
// around them: for a small file one read costs less than a write of the texts
// plus a kernel copy, whose fixed cost outweighs the copying it saves. Measured
// with the benchmark in bench/: 11 % less CPU time over 3,000 images of 20 KB;
// the two ways cost the same at about 32 KiB.
constexpr uint64_t kSmallFileSize = 32 * 1024;
// For bigger images whose data does not start on a page boundary, and where the
// kernel cannot copy between the two files itself. Measured: 1 MiB copies a
// 2.3 GB file in about 25 % less time than 128 KiB, and in less than half the
// time of 2 MiB.
constexpr size_t kCopyBufferSize = 1024 * 1024;
// copy_file_range and sendfile move less than 2 GiB per call on Linux; pieces
// of 64 MiB let a stop request be seen soon, at no measurable cost.
constexpr uint64_t kMaxKernelCopy = 64 << 20;

// Errors by which the kernel declines to copy between a pair of files, as
// opposed to failing to read or write them.
bool IsRefusal(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF;
}

}  // namespace

TFileOutputStream::TFileOutputStream(int fd)
    : fd_(fd),
      buffer_(std::make_unique<char[]>(kTextBufferSize)),
      pageSize_(static_cast<uint64_t>(std::max(1L, sysconf(_SC_PAGESIZE)))) {}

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
  if (count <= kSmallFileSize) return BufferFileBytes(fd, static_cast<size_t>(count));
  if (!WriteOut(buffer_.get(), buffered_)) return false;
  buffered_ = 0;
  uint64_t copied = 0;
  // The kernel copies a file page by page. Where the data does not start on a
  // page boundary of the document, as is nearly always the case, every page is
  // split over two and costs twice; one more copy through a buffer costs less.
  if (Position() % pageSize_ != 0) return CopyThroughBuffer(fd, copied, count);
  TCopyOutcome outcome = TCopyOutcome::Refused;
  if (copyWay_ == TCopyWay::CopyFileRange) {
    outcome = CopyByRange(fd, copied, count);
    if (outcome == TCopyOutcome::Refused) copyWay_ = TCopyWay::Sendfile;
  }
  if (copyWay_ == TCopyWay::Sendfile && outcome == TCopyOutcome::Refused) {
    outcome = CopyBySendfile(fd, copied, count);
    if (outcome == TCopyOutcome::Refused) copyWay_ = TCopyWay::Buffer;
  }
  if (outcome == TCopyOutcome::Refused) return CopyThroughBuffer(fd, copied, count);
  return outcome == TCopyOutcome::Done;
}

bool TFileOutputStream::BufferFileBytes(int fd, size_t count) {
  if (buffered_ + count > kTextBufferSize) {
    if (!WriteOut(buffer_.get(), buffered_)) return false;
    buffered_ = 0;
  }
  // Fewer bytes than count: the file is shorter than its size said.
  const ssize_t n = ReadFully(fd, buffer_.get() + buffered_, count, 0);
  if (n != static_cast<ssize_t>(count)) return InputFailure(n);
  buffered_ += count;
  return true;
}

bool TFileOutputStream::WriteOut(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool TFileOutputStream::InputFailure(ssize_t n) {
  inputFailed_ = true;
  error_ = n < 0 ? errno : 0;
  return false;
}

bool TFileOutputStream::StopNow() {
  if (stopRequested_ == nullptr || !stopRequested_->load(std::memory_order_relaxed)) return false;
  stopped_ = true;
  return true;
}

// Copies with copy_file_range, which keeps the bytes inside the kernel. It is
// refused between different file systems (EXDEV), among others; a refusal
// counts only before anything was copied.
TFileOutputStream::TCopyOutcome TFileOutputStream::CopyByRange(int fd, uint64_t& copied,
                                                               uint64_t count) {
  loff_t inputOffset = static_cast<loff_t>(copied);
  while (copied < count) {
    if (StopNow()) return TCopyOutcome::Failed;
    size_t chunk = static_cast<size_t>(std::min(count - copied, kMaxKernelCopy));
    ssize_t n = copy_file_range(fd, &inputOffset, fd_, nullptr, chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && IsRefusal(errno) && copied == 0) return TCopyOutcome::Refused;
    if (n < 0) error_ = errno;
    if (n == 0) InputFailure(0);  // the file is shorter than its size said
    if (n <= 0) return TCopyOutcome::Failed;
    copied += static_cast<uint64_t>(n);
  }
  return TCopyOutcome::Done;
}

// Copies with sendfile, also inside the kernel, which works between different
// file systems where copy_file_range is refused.
TFileOutputStream::TCopyOutcome TFileOutputStream::CopyBySendfile(int fd, uint64_t& copied,
                                                                  uint64_t count) {
  const uint64_t start = copied;
  off_t inputOffset = static_cast<off_t>(copied);
  while (copied < count) {
    if (StopNow()) return TCopyOutcome::Failed;
    size_t chunk = static_cast<size_t>(std::min(count - copied, kMaxKernelCopy));
    ssize_t n = sendfile(fd_, fd, &inputOffset, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && IsRefusal(errno) && copied == start) return TCopyOutcome::Refused;
    if (n < 0) error_ = errno;
    if (n == 0) InputFailure(0);  // the file is shorter than its size said
    if (n <= 0) return TCopyOutcome::Failed;
    copied += static_cast<uint64_t>(n);
  }
  return TCopyOutcome::Done;
}

bool TFileOutputStream::CopyThroughBuffer(int fd, uint64_t copied, uint64_t count) {
  if (copyBuffer_.empty()) copyBuffer_.resize(kCopyBufferSize);
  std::vector<char>& buffer = copyBuffer_;
  while (copied < count) {
    if (StopNow()) return false;
    size_t chunk = static_cast<size_t>(std::min<uint64_t>(count - copied, buffer.size()));
    ssize_t n = ReadFully(fd, buffer.data(), chunk, copied);
    if (n != static_cast<ssize_t>(chunk)) return InputFailure(n);
    if (!WriteOut(buffer.data(), chunk)) return false;
    copied += chunk;
  }
  return true;
}

}  // namespace pdfassembly
