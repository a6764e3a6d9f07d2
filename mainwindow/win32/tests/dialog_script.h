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

#include "preview_pane.h"

namespace win32window {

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
  // How many dialogs opened when no step was left (each was cancelled).
  size_t Unexpected() const { return unexpected_; }

 private:
  static LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam);
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD);

  HHOOK hook_ = nullptr;
  std::deque<TStep> steps_;
  std::set<HWND> seen_;     // each dialog gets one step, however often it is activated
  std::deque<HWND> ready_;  // activated dialogs waiting for their step
  size_t unexpected_ = 0;
};

// Text of a window.
std::wstring WindowText(HWND window);
// The text of a message box (its static text control, not the icon).
std::wstring MessageBoxText(HWND box);
// Puts `text` into a file dialog's name box.
void TypeFileName(HWND dialog, const std::wstring& text);
// Types `text` on the keyboard, to whichever window has the focus, and lets
// `dialog` read the keys as its modal loop does (Enter presses its default
// button); '\r' is the Enter key.
void TypeKeys(HWND dialog, const std::wstring& text);
// What a file dialog's name box holds.
std::wstring FileNameBoxText(HWND dialog);
// The list inside a file dialog's file view.
HWND FileListOf(HWND dialog);
// Selects the file view's entry `name` and moves the focus to it: alone, as a
// click does, or added to the selection, as a Ctrl+click does. False when the
// view has no such entry.
bool SelectInFileView(HWND dialog, const std::wstring& name, bool alone);
// Runs the messages waiting on this thread, without waiting for more.
void RunWaitingMessages();
// The open-picture dialog's preview pane: its window, and the pane behind it.
HWND PreviewPaneWindowOf(HWND dialog);
TPreviewPane* PreviewPaneOf(HWND dialog);
// Runs the dialog's messages until the pane has its latest picture.
void WaitForPreview(const TPreviewPane& pane);
// Presses the dialog's button `id` (IDOK, IDCANCEL, IDYES, ...), as a click would.
void PressButton(HWND dialog, int id);

}  // namespace win32window
