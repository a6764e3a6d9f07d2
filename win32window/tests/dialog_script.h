// SPDX-License-Identifier: MIT
// Drives the modal windows a command opens (file dialogs, message boxes) from
// the thread that runs them: each dialog, once activated, gets the next step
// of the script, run from a timer inside the dialog's own message loop.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <set>
#include <string>

class TDialogScript {
 public:
  using TStep = std::function<void(HWND dialog)>;

  TDialogScript();
  ~TDialogScript();
  TDialogScript(const TDialogScript&) = delete;
  TDialogScript& operator=(const TDialogScript&) = delete;

  // The step for the next dialog that opens.
  TDialogScript& Then(TStep step);
  // True when every step has run.
  bool Finished() const { return steps_.empty(); }
  size_t StepsLeft() const { return steps_.size(); }

 private:
  static LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam);
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD);

  HHOOK hook_ = nullptr;
  std::deque<TStep> steps_;
  std::set<HWND> seen_;     // each dialog gets one step, however often it is activated
  std::deque<HWND> ready_;  // activated dialogs waiting for their step
};

// Text of a window.
std::wstring WindowText(HWND window);
// The text of a message box (its static text control, not the icon).
std::wstring MessageBoxText(HWND box);
// Puts `text` into a file dialog's name box.
void TypeFileName(HWND dialog, const std::wstring& text);
// What a file dialog's name box holds.
std::wstring FileNameBoxText(HWND dialog);
// Presses the dialog's button `id` (IDOK, IDCANCEL, IDYES, ...), as a click would.
void PressButton(HWND dialog, int id);
