// SPDX-License-Identifier: MIT
// The document's file stream: texts and small images gathered in a buffer,
// bigger images copied through a buffer of their own.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "copy_stage.h"
#include "pdfassembly/output_stream.h"

namespace pdfassembly {

// Writes to an open file it does not own. Texts, and the data of
// small images, wait in a buffer until it fills, until a bigger image's data
// follows, or until Flush.
class TFileOutputStream final : public TOutputStream {
 public:
  // Files up to this size are read in one read, into the buffer with the texts.
  static constexpr uint64_t kSmallFileSize = 32 * 1024;

  explicit TFileOutputStream(TFileHandle file);

  // Writes out whatever waits in the buffer; false when that fails or when the
  // stream failed earlier.
  bool Flush();

  // A copy checks this flag between its pieces and fails once it is set.
  void StopWhen(const std::atomic<bool>* flag) { stopRequested_ = flag; }

  // The bytes of the copies that follow pass through stage, in order, once
  // read; nullptr ends that.
  void PassCopiesThrough(TCopyStage* stage) { stage_ = stage; }

  // Why the stream failed, once it has: the system's error code of the failed
  // call; with InputFailed(), a read of the image file failed (its error code) or found fewer
  // bytes than its size said (0); with Stopped(), the stop flag was set.
  int Error() const { return error_; }
  bool InputFailed() const { return inputFailed_; }
  bool Stopped() const { return stopped_; }

 protected:
  bool PutBytes(const char* data, size_t size) override;
  bool PutFileBytes(TFileHandle file, uint64_t count) override;

 private:
  bool WriteOut(const char* data, size_t size);
  // Fails the copy, noting why; a read of the image file answered n instead of
  // the count bytes asked for.
  bool InputFailure(ssize_t n);
  bool StopNow();
  // Reads a small file's count bytes into the text buffer, after the texts.
  bool BufferFileBytes(TFileHandle file, size_t count);
  // Copies a bigger file's count bytes through the copy buffer, a piece at a time.
  bool CopyThroughBuffer(TFileHandle file, uint64_t count);

  TFileHandle file_;
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
  std::vector<char> copyBuffer_;  // allocated at the first copy through a buffer, then kept
  const std::atomic<bool>* stopRequested_ = nullptr;
  TCopyStage* stage_ = nullptr;
  int error_ = 0;
  bool inputFailed_ = false;
  bool stopped_ = false;
};

}  // namespace pdfassembly
