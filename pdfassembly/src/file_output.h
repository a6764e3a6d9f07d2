// SPDX-License-Identifier: MIT
// The document's file stream: texts and small images gathered in a buffer,
// bigger images copied through a buffer of their own.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "copy_stage.h"
#include "output_stream.h"
#include "platform/file_handle.h"
#include "platform/result.h"
#include "run_failures.h"
#include "small_file.h"

namespace pdfassembly {

// Writes to an open file it does not own. Texts, and the data of small
// images (kSmallFileSize), taken in one read, wait in a buffer until it
// fills, until a bigger image's data follows, or until Flush.
class TFileOutputStream final : public TOutputStream {
 public:
  explicit TFileOutputStream(platform::TFileHandle file);

  // Writes out whatever waits in the buffer; false when that fails or when the
  // stream failed earlier.
  [[nodiscard]] bool Flush();

  // A copy checks this flag between its pieces and fails once it is set.
  void StopWhen(const std::atomic<bool>* flag) { stopRequested_ = flag; }

  // The bytes of the copies that follow pass through stage, in order, once
  // read; nullptr ends that.
  void PassCopiesThrough(TCopyStage* stage) { stage_ = stage; }

  // Why the stream failed, once it has: the write that failed; with
  // InputFailed(), the read of an image's file that failed, or found fewer
  // bytes than its size said (Changed, kChangedWhileCopied); the stop flag,
  // once set (Stopped). Nothing when the stream failed otherwise (Fail()).
  const std::optional<platform::TFailure>& Failure() const { return failure_; }
  bool InputFailed() const { return inputFailed_; }

 protected:
  bool PutBytes(const char* data, size_t size) override;
  bool PutFileBytes(platform::TFileHandle file, uint64_t count) override;

 private:
  bool WriteOut(const char* data, size_t size);
  // Fails the copy when the read of the image's file, asked for count bytes,
  // failed or read fewer.
  bool ReadFailsCopy(const platform::TResult<size_t>& read, size_t count);
  bool StopNow();
  // Reads a small file's count bytes into the text buffer, after the texts.
  bool BufferFileBytes(platform::TFileHandle file, size_t count);
  // Copies a bigger file's count bytes through the copy buffer, a piece at a time.
  bool CopyThroughBuffer(platform::TFileHandle file, uint64_t count);

  platform::TFileHandle file_;
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
  std::vector<char> copyBuffer_;  // allocated at the first copy through a buffer, then kept
  const std::atomic<bool>* stopRequested_ = nullptr;
  TCopyStage* stage_ = nullptr;
  std::optional<platform::TFailure> failure_;
  bool inputFailed_ = false;
};

}  // namespace pdfassembly
