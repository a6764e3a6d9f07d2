// SPDX-License-Identifier: MIT
// The document's file stream: the writers' bytes handed to the platform
// layer's output, which appends each image's data from its file.
#pragma once

#include <atomic>
#include <optional>

#include "output_stream.h"
#include "platform/file_handle.h"
#include "platform/output_file.h"
#include "platform/result.h"

namespace pdfassembly {

// Writes to an open file it does not own, through platform::TOutputFile: what
// is written may wait there until Flush.
class TFileOutputStream final : public TOutputStream {
 public:
  // An image's data is appended a piece at a time, stopping once stopRequested
  // (when given) is set.
  explicit TFileOutputStream(platform::TFileHandle file, const std::atomic<bool>* stopRequested = nullptr)
      : output_(file, stopRequested) {}

  // Writes out whatever waits; false when that fails or when the stream failed
  // earlier.
  [[nodiscard]] bool Flush();

  // Why the stream failed, once it has: as platform::TOutputFile says
  // (Unreadable or Changed for an image's file, Stopped for the stop, else the
  // write). Nothing when the stream failed otherwise (Fail()).
  const std::optional<platform::TFailure>& Failure() const { return failure_; }

 protected:
  bool PutBytes(const char* data, size_t size) override;
  bool PutFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count) override;

 private:
  bool Note(const platform::TResult<void>& result);

  platform::TOutputFile output_;
  std::optional<platform::TFailure> failure_;
};

}  // namespace pdfassembly
