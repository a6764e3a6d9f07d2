// SPDX-License-Identifier: MIT
// One conversion run from the window: the conversion works on a thread of its
// own while the window waits, painting but taking no input. A run that lasts
// past a second shows a progress dialog whose Cancel button stops it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"

namespace win32window {

class TConversionRun {
 public:
  TConversionRun(HWND window, std::vector<std::string> paths, std::string outputPath);
  TConversionRun(const TConversionRun&) = delete;
  TConversionRun& operator=(const TConversionRun&) = delete;

  // Runs the conversion to its end. Answers its result, or nothing when the
  // person stopped it (Cancel, or closing the window) before it succeeded; the
  // output path then holds what it held before.
  std::optional<pdfassembly::TConvertResult> Execute();

  // The window was asked to close: the run stops, and the window closes once it has.
  void AskToClose();
  bool WindowCloseAsked() const { return closeAsked_; }
  // True while the progress dialog shows.
  bool ProgressShown() const { return progress_ && IsWindowVisible(progress_); }

 private:
  static LRESULT CALLBACK NoticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK ProgressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void ShowProgressDialog();
  void ShowProgress();
  void Stop();

  HWND window_;
  std::vector<std::string> paths_;
  std::string outputPath_;
  HWND notices_ = nullptr;   // the worker's messages come here
  HWND progress_ = nullptr;  // the progress dialog, once shown
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  bool closeAsked_ = false;
  std::mutex progressMutex_;
  pdfassembly::TConvertProgress latest_;  // the worker's latest report
};

// Where the window tests step into a run. Empty members keep the program's
// own behaviour.
struct TConversionRunSeams {
  // Called on the converting thread before the conversion starts.
  std::function<void()> BeforeConverting;
  // Called on the window's thread as the run starts, in place of the
  // one-second timer: calls `passed` (on the window's thread, during the run)
  // when the run counts as long and the progress dialog is to show.
  std::function<void(std::function<void()> passed)> StartLongRunClock;
};
TConversionRunSeams& ConversionRunSeams();

}  // namespace win32window
