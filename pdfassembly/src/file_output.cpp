// SPDX-License-Identifier: MIT
// The document's file stream: texts and small images gathered in a buffer,
// bigger images copied through a buffer of their own.
#include "file_output.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace pdfassembly {
namespace {

// Texts and small images. Measured over 3,000 images of 20 KB: 256 KiB takes
// 6 % less time than 64 KiB (a quarter of the writes); 1 MiB gains no more.
constexpr size_t kTextBufferSize = 256 * 1024;
// Bigger images are copied through a kept buffer of this size, a piece at a
// time. Measured: 1 MiB copies a 2.3 GB file in about 25 % less time than
// 128 KiB, and in less than half the time of 2 MiB. (The kernel's own copies,
// copy_file_range and sendfile, gain only where the data starts on a page
// boundary of the document, which it nearly never does; elsewhere they split
// every page in two and cost more than this buffer.)
constexpr size_t kCopyBufferSize = 1024 * 1024;

}  // namespace

TFileOutputStream::TFileOutputStream(platform::TFileHandle file)
    : file_(file), buffer_(std::make_unique<char[]>(kTextBufferSize)) {}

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

// Small files (up to kSmallFileSize) are read into the text buffer and go out
// with the texts around them, in one write. Measured with the benchmark in
// bench/: 11 % less CPU time over 3,000 images of 20 KB than a copy of their
// own; the two ways cost the same at about 32 KiB.
bool TFileOutputStream::PutFileBytes(platform::TFileHandle file, uint64_t count) {
  if (count <= kSmallFileSize) return BufferFileBytes(file, static_cast<size_t>(count));
  if (!WriteOut(buffer_.get(), buffered_)) return false;
  buffered_ = 0;
  return CopyThroughBuffer(file, count);
}

bool TFileOutputStream::BufferFileBytes(platform::TFileHandle file, size_t count) {
  if (buffered_ + count > kTextBufferSize) {
    if (!WriteOut(buffer_.get(), buffered_)) return false;
    buffered_ = 0;
  }
  // Fewer bytes than count: the file is shorter than its size said.
  if (ReadFailsCopy(platform::ReadAt(file, 0, buffer_.get() + buffered_, count), count)) return false;
  if (stage_ != nullptr) stage_->Take(buffer_.get() + buffered_, count);
  buffered_ += count;
  return true;
}

bool TFileOutputStream::CopyThroughBuffer(platform::TFileHandle file, uint64_t count) {
  if (copyBuffer_.empty()) copyBuffer_.resize(kCopyBufferSize);
  for (uint64_t copied = 0; copied < count;) {
    if (StopNow()) return false;
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count - copied, copyBuffer_.size()));
    if (ReadFailsCopy(platform::ReadAt(file, copied, copyBuffer_.data(), piece), piece)) return false;
    if (stage_ != nullptr) stage_->Take(copyBuffer_.data(), piece);
    if (!WriteOut(copyBuffer_.data(), piece)) return false;
    copied += piece;
  }
  return true;
}

bool TFileOutputStream::WriteOut(const char* data, size_t size) {
  platform::TResult<void> written = platform::WriteAll(file_, data, size);
  if (!written) failure_ = written.Failure();
  return written.Ok();
}

bool TFileOutputStream::ReadFailsCopy(const platform::TResult<size_t>& read, size_t count) {
  if (read && *read == count) return false;
  inputFailed_ = true;
  failure_ =
      read ? platform::Failure(platform::TFailureKind::Changed, std::string(kChangedWhileCopied)) : read.Failure();
  return true;
}

bool TFileOutputStream::StopNow() {
  if (stopRequested_ == nullptr || !stopRequested_->load(std::memory_order_relaxed)) return false;
  failure_ = Interrupted();
  return true;
}

}  // namespace pdfassembly
