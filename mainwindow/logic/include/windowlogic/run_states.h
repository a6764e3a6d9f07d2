// SPDX-License-Identifier: MIT
// One conversion run from a window, apart from its drawing, the same in either
// window: the conversion works on a thread of its own; a run that lasts past
// the long-run clock shows its progress; Cancel, closing the window or the
// program's end stop it; and a run the person stopped ends without a result.
// The window does the showing and the waiting, on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pdfassembly/convert.h"
#include "platform/result.h"

namespace windowlogic {

// Runs shorter than this show nothing but the busy cursor.
inline constexpr std::chrono::milliseconds kLongRun{1000};

// Where a window's tests step into its conversion runs. The program leaves
// every member empty.
struct TConversionRunSeams {
  // Called on the converting thread before the conversion starts.
  std::function<void()> BeforeConverting;
  // Called on the converting thread after each progress report.
  std::function<void(const pdfassembly::TConvertProgress&)> AfterProgress;
  // Called on the window's thread as the run starts, in place of the window's
  // timer: calls `passed` on the window's thread when the run is to count as
  // long. It may do so at any time; once the run is over it does nothing.
  std::function<void(std::function<void()> passed)> StartLongRunClock;
  // Converts in place of the library's ConvertJpegsToPdfReporting.
  std::function<pdfassembly::TConvertReport(const std::vector<std::string>& paths, const std::string& outputPath,
                                            const pdfassembly::TConvertOptions& options)>
      Convert;
};

// A window's timer: calls `passed` on the window's thread once `after` has
// passed.
using TWindowTimer = std::function<void(std::chrono::milliseconds after, std::function<void()> passed)>;

// What the window does once a run is over.
enum class TRunEnding {
  CloseWindow,  // it was asked to close during the run, and closes now
  ShowOutcome,  // it tells the run's result
  Nothing,      // the person stopped the run: no message
};

// The ending of a run that answered `result` (TRunStates::Finish), with
// `windowCloseAsked` as TRunStates::WindowCloseAsked says.
TRunEnding EndingOf(bool windowCloseAsked, const platform::TResult<pdfassembly::TConvertResult>& result);

class TRunStates {
 public:
  TRunStates(std::vector<std::string> paths, std::string outputPath, TConversionRunSeams seams);
  // A run still converting is stopped and waited for.
  ~TRunStates();
  TRunStates(const TRunStates&) = delete;
  TRunStates& operator=(const TRunStates&) = delete;

  // Starts the conversion on a thread of its own. On that thread,
  // `progressed` is called after each progress report and `finished` once the
  // conversion has ended: each tells the window to look again, from its own
  // thread (LatestProgress, Finished).
  void Start(std::function<void()> progressed, std::function<void()> finished);
  // Starts the long-run clock on the window's thread: `windowTimer` with
  // kLongRun, unless a test's clock stands in. When it passes, `becameLong`
  // is called (the progress dialog is to show), unless the run is stopping or
  // has finished by then; once at most, and never once the run is over.
  void StartLongRunClock(const TWindowTimer& windowTimer, std::function<void()> becameLong);

  // The person asks the run to stop (Cancel): it stops at its next step.
  void Stop() { stop_ = true; }
  // The window was asked to close: the run stops, and the window is to close
  // once it has.
  void AskToClose();
  bool WindowCloseAsked() const { return closeAsked_; }
  bool Stopping() const { return stop_; }
  // True once the conversion has ended.
  bool Finished() const { return finished_; }
  // The latest progress report; before the first, the count of pages.
  pdfassembly::TConvertProgress LatestProgress() const;

  // Waits for the conversion to end, stopping it first when it has not (the
  // program is told to end: no half-written file stays). Answers its result;
  // fails (Stopped) when it was asked to stop and did not succeed, and the
  // output path then holds what it held before.
  platform::TResult<pdfassembly::TConvertResult> Finish();

 private:
  std::vector<std::string> paths_;
  std::string outputPath_;
  TConversionRunSeams seams_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  bool closeAsked_ = false;
  bool becameLong_ = false;
  mutable std::mutex progressMutex_;
  pdfassembly::TConvertProgress latest_;
  pdfassembly::TConvertReport report_;
  std::thread worker_;
  // Alive until the run is over; the clock's callback checks it first.
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);
};

}  // namespace windowlogic
