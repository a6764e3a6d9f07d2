// SPDX-License-Identifier: MIT
// The one way a document's bytes reach the output: texts written, and ranges
// of other open files appended without the caller ever seeing their bytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file_handle.h"
#include "platform/result.h"

namespace platform {

// A source of up to this many bytes is appended with one read, at once, where
// the backend reads at all (POSIX systems and Windows do; a browser's backend
// takes a slice of the file instead, read by nobody here).
inline constexpr size_t kWholeAppendSize = 32 * 1024;

// The output of a document: an open file it does not own, written front to
// back from where it stands. What is written or appended may wait in the
// backend until Flush. On POSIX systems and Windows, texts and the sources of
// up to kWholeAppendSize bytes are gathered in one buffer, bigger sources
// copied through a buffer of their own, a piece at a time; another backend
// may append a source by reference. Each backend folder defines it.
class TOutputFile {
 public:
  // An append checks stopRequested, when given, between its pieces.
  explicit TOutputFile(TFileHandle file, const std::atomic<bool>* stopRequested = nullptr);
  TOutputFile(TOutputFile&& other) noexcept;
  TOutputFile& operator=(TOutputFile&&) = delete;
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;
  ~TOutputFile();

  // Appends size bytes of data.
  [[nodiscard]] TResult<void> Write(const char* data, size_t size);
  // Appends count bytes of the open file source, from its offset offset. Fails
  // Unreadable when reading source fails, Changed when it holds fewer bytes
  // than asked, Stopped when the stop was asked for, or as the write failed.
  [[nodiscard]] TResult<void> Append(TFileHandle source, uint64_t offset, uint64_t count);
  // Writes out whatever waits.
  [[nodiscard]] TResult<void> Flush();

 private:
  struct TState;  // each backend's own
  std::unique_ptr<TState> state_;
};

}  // namespace platform
