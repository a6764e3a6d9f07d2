// SPDX-License-Identifier: MIT
// The output of a document in a browser: texts gathered and handed to the
// sink in pieces, and every appended range of a photo handed over by
// reference, for the sink to take as its File (web_files.js): nobody here
// reads a photo's bytes.
#include "platform/output_file.h"

#include <string>

#include "platform/web/web_files.h"

namespace platform {
namespace {

// Texts wait here until a photo follows them or there are this many; each
// piece handed over is a part of the Blob.
constexpr size_t kTextPieceSize = 64 * 1024;

}  // namespace

struct TOutputFile::TState {
  TState(TFileHandle file, const std::atomic<bool>* stopRequested) : Sink(file), StopRequested(stopRequested) {}

  TFileHandle Sink;
  const std::atomic<bool>* StopRequested;
  std::string Text;

  TResult<void> FlushText() {
    if (Text.empty()) return {};
    const int written = WebWrite(static_cast<int>(Sink), Text.data(), static_cast<double>(Text.size()));
    if (written < 0) return SystemFailure(-written);
    Text.clear();
    return {};
  }
};

TOutputFile::TOutputFile(TFileHandle file, const std::atomic<bool>* stopRequested)
    : state_(std::make_unique<TState>(file, stopRequested)) {}
TOutputFile::TOutputFile(TOutputFile&& other) noexcept = default;
TOutputFile::~TOutputFile() = default;

TResult<void> TOutputFile::Write(const char* data, size_t size) {
  TState& s = *state_;
  s.Text.append(data, size);
  if (s.Text.size() >= kTextPieceSize) return s.FlushText();
  return {};
}

TResult<void> TOutputFile::Append(TFileHandle source, uint64_t offset, uint64_t count) {
  TState& s = *state_;
  if (s.StopRequested != nullptr && s.StopRequested->load(std::memory_order_relaxed)) {
    return Failure(TFailureKind::Stopped, "interrupted");
  }
  if (TResult<void> flushed = s.FlushText(); !flushed) return flushed;
  const int appended = WebAppendSlice(static_cast<int>(s.Sink), static_cast<int>(source), static_cast<double>(offset),
                                      static_cast<double>(count));
  if (appended == -web::kChanged) return Failure(TFailureKind::Changed, "held fewer bytes than its size");
  if (appended < 0) {
    TFailure failure = SystemFailure(-appended);
    // The photo's handle was not open: a failure of the source, not of the sink.
    if (appended == -web::kNotReadable) failure.Kind = TFailureKind::Unreadable;
    return failure;
  }
  return {};
}

TResult<void> TOutputFile::Flush() { return state_->FlushText(); }

}  // namespace platform
