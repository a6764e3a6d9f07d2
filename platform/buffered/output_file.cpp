// SPDX-License-Identifier: MIT
// The output of a document on systems whose backends read what they append
// (POSIX systems, Windows): texts and small sources gathered in one buffer,
// bigger sources copied through a buffer of their own.
#include "platform/output_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace platform {
namespace {

// Texts and small sources. Measured over 3,000 images of 20 KB: 256 KiB takes
// 6 % less time than 64 KiB (a quarter of the writes); 1 MiB gains no more.
constexpr size_t kTextBufferSize = 256 * 1024;
// Bigger sources are copied through a kept buffer of this size, a piece at a
// time. Measured: 1 MiB copies a 2.3 GB file in about 25 % less time than
// 128 KiB, and in less than half the time of 2 MiB. (The kernel's own copies,
// copy_file_range and sendfile, gain only where the data starts on a page
// boundary of the document, which it nearly never does; elsewhere they split
// every page in two and cost more than this buffer.)
constexpr size_t kCopyBufferSize = 1024 * 1024;

// The failure of a read of the source that asked for count bytes, if it is one.
TResult<void> SourceRead(const TResult<size_t>& read, size_t count) {
  if (!read) return TFailure{TFailureKind::Unreadable, read.Failure().SystemCode, read.Failure().Reason};
  if (*read != count) return Failure(TFailureKind::Changed, "held fewer bytes than its size");
  return {};
}

}  // namespace

struct TOutputFile::TState {
  TState(TFileHandle file, const std::atomic<bool>* stopRequested) : File(file), StopRequested(stopRequested) {}

  TFileHandle File;
  const std::atomic<bool>* StopRequested;
  // Left uninitialised: only the Buffered bytes put there are written out.
  std::unique_ptr<char[]> Buffer{new char[kTextBufferSize]};
  size_t Buffered = 0;
  std::vector<char> CopyBuffer;  // allocated at the first copy through a buffer, then kept

  TResult<void> WriteOut(const char* data, size_t size) { return WriteAll(File, data, size); }
  TResult<void> FlushBuffer() {
    TResult<void> written = WriteOut(Buffer.get(), Buffered);
    if (written) Buffered = 0;
    return written;
  }
  bool StopNow() const { return StopRequested != nullptr && StopRequested->load(std::memory_order_relaxed); }

  // Reads a small source's count bytes into the text buffer, after the texts.
  TResult<void> BufferSource(TFileHandle source, uint64_t offset, size_t count) {
    if (Buffered + count > kTextBufferSize) {
      if (TResult<void> flushed = FlushBuffer(); !flushed) return flushed;
    }
    if (TResult<void> read = SourceRead(ReadAt(source, offset, Buffer.get() + Buffered, count), count); !read) {
      return read;
    }
    Buffered += count;
    return {};
  }

  // Copies a bigger source's count bytes through the copy buffer, a piece at a time.
  TResult<void> CopyThroughBuffer(TFileHandle source, uint64_t offset, uint64_t count) {
    if (CopyBuffer.empty()) CopyBuffer.resize(kCopyBufferSize);
    for (uint64_t copied = 0; copied < count;) {
      if (StopNow()) return Failure(TFailureKind::Stopped, "interrupted");
      const size_t piece = static_cast<size_t>(std::min<uint64_t>(count - copied, CopyBuffer.size()));
      if (TResult<void> read = SourceRead(ReadAt(source, offset + copied, CopyBuffer.data(), piece), piece); !read) {
        return read;
      }
      if (TResult<void> written = WriteOut(CopyBuffer.data(), piece); !written) return written;
      copied += piece;
    }
    return {};
  }
};

TOutputFile::TOutputFile(TFileHandle file, const std::atomic<bool>* stopRequested)
    : state_(std::make_unique<TState>(file, stopRequested)) {}
TOutputFile::TOutputFile(TOutputFile&& other) noexcept = default;
TOutputFile::~TOutputFile() = default;

TResult<void> TOutputFile::Write(const char* data, size_t size) {
  TState& s = *state_;
  if (s.Buffered + size > kTextBufferSize) {
    if (TResult<void> flushed = s.FlushBuffer(); !flushed) return flushed;
    if (size > kTextBufferSize) return s.WriteOut(data, size);
  }
  std::memcpy(s.Buffer.get() + s.Buffered, data, size);
  s.Buffered += size;
  return {};
}

// Small sources (up to kWholeAppendSize) are read into the text buffer and go
// out with the texts around them, in one write. Measured with the benchmark
// in bench/: 11 % less CPU time over 3,000 images of 20 KB than a copy of
// their own; the two ways cost the same at about 32 KiB.
TResult<void> TOutputFile::Append(TFileHandle source, uint64_t offset, uint64_t count) {
  TState& s = *state_;
  if (count <= kWholeAppendSize) return s.BufferSource(source, offset, static_cast<size_t>(count));
  if (TResult<void> flushed = s.FlushBuffer(); !flushed) return flushed;
  return s.CopyThroughBuffer(source, offset, count);
}

TResult<void> TOutputFile::Flush() { return state_->FlushBuffer(); }

}  // namespace platform
