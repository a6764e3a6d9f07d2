// SPDX-License-Identifier: MIT
// Acting on each modal window a command opens, from the thread that runs it.
#include "dialog_script.h"

#include <commctrl.h>

#include <vector>

#include "open_dialog_session.h"

namespace win32window {

namespace {

// Hands queued steps, in order, to the dialogs that open on the script's thread, and gives those
// steps helpers to read and work the dialogs. A CBT hook notices a dialog's first activation and
// queues its window; a timer, fired from whichever message loop runs next, pairs the oldest queued
// window with the oldest step. Both callbacks are static and get no context argument, so they
// reach the script through this pointer, which holds one script at a time.
TDialogScript* activeScript = nullptr;

// #32770 is the system's window class for dialogs, message boxes included.
bool IsDialogWindow(HWND window) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  return std::wstring(className) == L"#32770";
}

}  // namespace

TDialogScript::TDialogScript() {
  activeScript = this;
  hook_ = SetWindowsHookExW(WH_CBT, OnWindowEvent, nullptr, GetCurrentThreadId());
}

// A timer still pending after this finds the pointer null and does nothing.
TDialogScript::~TDialogScript() {
  UnhookWindowsHookEx(hook_);
  activeScript = nullptr;
}

TDialogScript& TDialogScript::Then(TStep step) {
  steps_.push_back(std::move(step));
  return *this;
}

LRESULT CALLBACK TDialogScript::OnWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && activeScript) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    // insert reports false for a window seen before, so a dialog activated again after a box above
    // it closes uses up no second step.
    if (IsDialogWindow(window) && activeScript->seen_.insert(window).second) {
      activeScript->ready_.push_back(window);
      // The step runs once the dialog has finished setting itself up and
      // waits for input in its own loop.
      SetTimer(nullptr, 0, 0, OnTimer);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK TDialogScript::OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer set by SetTimer repeats until killed; killing it first keeps it from firing again
  // while the step runs messages.
  KillTimer(nullptr, timer);
  if (!activeScript || activeScript->ready_.empty()) return;
  const HWND dialog = activeScript->ready_.front();
  activeScript->ready_.pop_front();
  if (activeScript->steps_.empty()) {
    // An unexpected dialog: closed, so the test fails on what follows rather than hangs.
    ++activeScript->unexpected_;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  // Taken off the queue before it runs, so a dialog opened from inside the step gets the following
  // one.
  TStep step = std::move(activeScript->steps_.front());
  activeScript->steps_.pop_front();
  step(dialog);
}

std::wstring WindowText(HWND window) {
  std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1);
  GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return text.data();
}

std::wstring MessageBoxText(HWND box) {
  std::wstring found;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM context) -> BOOL {
        wchar_t className[32] = {};
        GetClassNameW(child, className, 32);
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // A message box's icon is a Static control too; only the style's type bits tell it from
        // the text.
        if (_wcsicmp(className, L"Static") == 0 && (style & SS_TYPEMASK) != SS_ICON) {
          std::wstring text = WindowText(child);
          if (!text.empty()) {
            *reinterpret_cast<std::wstring*>(context) = text;
            return FALSE;
          }
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void TypeFileName(HWND dialog, const std::wstring& text) { SetWindowTextW(NameBoxOf(dialog), text.c_str()); }

std::wstring FileNameBoxText(HWND dialog) { return WindowText(NameBoxOf(dialog)); }

// Posted, not sent, so the calling step returns before the dialog acts on the button.
void PressButton(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

HWND FileListOf(HWND dialog) {
  const HWND view = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
  return view ? FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

bool SelectInFileView(HWND dialog, const std::wstring& name, bool alone) {
  const HWND list = FileListOf(dialog);
  LVITEMW change = {};
  change.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Item -1 means every item; with state zero, the mask clears selection and focus throughout.
  if (alone) SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&change));
  LVFINDINFOW find = {};
  find.flags = LVFI_STRING;
  find.psz = name.c_str();
  const int item = int(SendMessageW(list, LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
  if (item < 0) return false;
  change.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, WPARAM(item), reinterpret_cast<LPARAM>(&change));
  return true;
}

void RunWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

HWND PreviewPaneWindowOf(HWND dialog) {
  HWND found = nullptr;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM context) -> BOOL {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (std::wstring(name) != TPreviewPane::kClassName) return TRUE;
        *reinterpret_cast<HWND*>(context) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TPreviewPane* PreviewPaneOf(HWND dialog) { return TPreviewPane::OfWindow(PreviewPaneWindowOf(dialog)); }

void WaitForPreview(const TPreviewPane& pane) {
  MSG message;
  // Blocks between messages; a quit message or an error also ends the wait.
  while (pane.Decoding() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TypeKeys(HWND dialog, const std::wstring& text) {
  std::vector<INPUT> keys;
  for (const wchar_t c : text) {
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    if (c == L'\r') {
      key.ki.wVk = VK_RETURN;
    } else {
      // A Unicode key carries its UTF-16 unit in the scan code, with no virtual key.
      key.ki.wScan = c;
      key.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    keys.push_back(key);
    // Added to the flags, so the release stays a Unicode key: "ab" becomes four inputs.
    key.ki.dwFlags |= KEYEVENTF_KEYUP;
    keys.push_back(key);
  }
  SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // True means the message was already handled; dispatching it too would process the key twice.
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace win32window
