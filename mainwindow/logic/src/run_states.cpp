// SPDX-License-Identifier: MIT
// A window's conversion run: its thread, stop, long-run clock and result.
#include "windowlogic/run_states.h"

#include <utility>

namespace windowlogic {

TRunEnding EndingOf(bool windowCloseAsked, const platform::TResult<pdfassembly::TConvertResult>& result) {
  // A window asked to close closes without a message, even after a document
  // written despite the stop.
  if (windowCloseAsked) return TRunEnding::CloseWindow;
  // A conversion that failed by itself still arrives here as a value, so its message is shown;
  // only a stopped run carries a failure.
  return result ? TRunEnding::ShowOutcome : TRunEnding::Nothing;
}

TRunStates::TRunStates(std::vector<std::string> paths, std::string outputPath, TConversionRunSeams seams)
    : paths_(std::move(paths)), outputPath_(std::move(outputPath)), seams_(std::move(seams)) {
  latest_.PageCount = paths_.size();
  if (!seams_.Convert) {
    seams_.Convert = [](const std::vector<std::string>& paths, const std::string& output,
                        const pdfassembly::TConvertOptions& options) {
      return pdfassembly::ConvertJpegsToPdfReporting(paths, output, options);
    };
  }
}

TRunStates::~TRunStates() {
  // Destroying a thread that is still joinable ends the program, and this one uses the object's
  // members. After Finish it is already joined.
  if (worker_.joinable()) {
    stop_ = true;
    worker_.join();
  }
}

void TRunStates::Start(std::function<void()> progressed, std::function<void()> finished) {
  worker_ = std::thread([this, progressed = std::move(progressed), finished = std::move(finished)] {
    pdfassembly::TConvertOptions options;
    options.StopRequested = &stop_;
    options.OnProgress = [this, &progressed](const pdfassembly::TConvertProgress& progress) {
      {
        // The lock ends before the callbacks run, so that they may call LatestProgress without
        // locking the mutex twice.
        std::lock_guard<std::mutex> lock(progressMutex_);
        latest_ = progress;
      }
      progressed();
      if (seams_.AfterProgress) seams_.AfterProgress(progress);
    };
    if (seams_.BeforeConverting) seams_.BeforeConverting();
    report_ = seams_.Convert(paths_, outputPath_, options);
    // Set after the report is stored and before the window is told, so a window that looks again
    // at once finds the run finished.
    finished_ = true;
    finished();
  });
}

void TRunStates::StartLongRunClock(const TWindowTimer& windowTimer, std::function<void()> becameLong) {
  // The weak pointer is tested first because the other conditions read members of an object that
  // may no longer exist.
  auto passed = [this, running = std::weak_ptr<bool>(running_), becameLong = std::move(becameLong)] {
    // A test's clock may pass after the run is over, when this object is gone.
    if (running.expired() || becameLong_ || stop_ || finished_) return;
    becameLong_ = true;
    becameLong();
  };
  if (seams_.StartLongRunClock) seams_.StartLongRunClock(std::move(passed));
  else windowTimer(kLongRun, std::move(passed));
}

void TRunStates::AskToClose() {
  closeAsked_ = true;
  stop_ = true;
}

pdfassembly::TConvertProgress TRunStates::LatestProgress() const {
  std::lock_guard<std::mutex> lock(progressMutex_);
  return latest_;
}

platform::TResult<pdfassembly::TConvertResult> TRunStates::Finish() {
  // A run that ended by itself keeps its stop flag unset, so crWriteFailed is answered as a
  // result; the same value after Cancel becomes Stopped. Success is answered either way.
  if (!finished_) stop_ = true;
  // Only after the join may report_ be read, as no lock guards it. The join also waits for the
  // finished callback to return, so that callback must not wait for this thread.
  if (worker_.joinable()) worker_.join();
  running_.reset();
  if (stop_ && report_.Result != pdfassembly::crSuccess) {
    return platform::Failure(platform::TFailureKind::Stopped, "stopped before the document was written");
  }
  return report_.Result;
}

}  // namespace windowlogic
