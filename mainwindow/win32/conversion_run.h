// SPDX-License-Identifier: MIT
// One conversion run from the window: the conversion works on a thread of its
// own while the window waits, painting but taking no input. A run that lasts
// past a second shows a progress dialog whose Cancel button stops it. What
// happens when is windowlogic's TRunStates; this is the Win32 side of it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"
#include "platform/result.h"
#include "windowlogic/run_states.h"

namespace win32window {

class TConversionRun {
 public:
  // `seams` are the tests' way into the run; the program gives none.
  TConversionRun(HWND window, std::vector<std::string> paths, std::string outputPath,
                 windowlogic::TConversionRunSeams seams = {});
  TConversionRun(const TConversionRun&) = delete;
  TConversionRun& operator=(const TConversionRun&) = delete;

  // Runs the conversion to its end. Answers its result; fails (Stopped) when
  // the person stopped it (Cancel, or closing the window) before it
  // succeeded, and the output path then holds what it held before.
  platform::TResult<pdfassembly::TConvertResult> Execute();

  // The window was asked to close: the run stops, and the window closes once it has.
  void AskToClose();
  bool WindowCloseAsked() const { return states_.WindowCloseAsked(); }
  // True while the progress dialog shows.
  bool ProgressShown() const { return progress_ && IsWindowVisible(progress_); }

 private:
  static LRESULT CALLBACK NoticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK ProgressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void ShowProgressDialog();
  void ShowProgress();
  void Stop();

  HWND window_;
  windowlogic::TRunStates states_;
  HWND notices_ = nullptr;             // the worker's messages come here
  HWND progress_ = nullptr;            // the progress dialog, once shown
  std::function<void()> clockPassed_;  // what the window's timer calls
};

}  // namespace win32window
