// SPDX-License-Identifier: MIT
// Running one conversion from the Win32 window, on windowlogic's run states.
#include "conversion_run.h"

#include <commctrl.h>

#include <utility>

#include "busy_cursor.h"
#include "resource_ids.h"
#include "window_class.h"
#include "program_text.h"
#include "windowlogic/progress_text.h"

namespace win32window {

namespace {

constexpr UINT_PTR kLongRunTimer = 1;
// The worker's messages to the window's thread.
constexpr UINT kProgressed = WM_APP + 1;
constexpr UINT kFinished = WM_APP + 2;
const wchar_t kNoticeClass[] = L"TConversionRunNotices";

// The program's icon on the dialog's title bar and in the task switcher,
// rather than the system's default one, at the sizes the system asks for.
void ShowProgramIcon(HWND dialog) {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  const UINT dpi = GetDpiForWindow(dialog);
  for (const auto& [kind, side] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
    const int size = GetSystemMetricsForDpi(side, dpi);
    const HANDLE icon = LoadImageW(program, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, size, size, LR_SHARED);
    if (icon) SendMessageW(dialog, WM_SETICON, WPARAM(kind), reinterpret_cast<LPARAM>(icon));
  }
}

}  // namespace

TConversionRun::TConversionRun(HWND window, std::vector<std::string> paths, std::string outputPath,
                               windowlogic::TConversionRunSeams seams)
    : window_(window), states_(std::move(paths), std::move(outputPath), std::move(seams)) {}

void TConversionRun::Stop() {
  states_.Stop();
  // The dialog goes; the window waits, busy, until the run has stopped. It is
  // enabled first, so that the desktop activates it as the dialog goes: the
  // active dialog of a disabled window leaves no window active, with the
  // keyboard nowhere. Its commands wait meanwhile (TForm1 takes none while a
  // run is under way).
  if (progress_ && IsWindowVisible(progress_)) {
    EnableWindow(window_, TRUE);
    ShowWindow(progress_, SW_HIDE);
  }
}

void TConversionRun::AskToClose() {
  states_.AskToClose();
  Stop();
}

platform::TResult<pdfassembly::TConvertResult> TConversionRun::Execute() {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  RegisterProgramWindowClass(program, {.Name = kNoticeClass, .Procedure = NoticeProcedure});
  notices_ = CreateWindowExW(0, kNoticeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, program, nullptr);
  SetWindowLongPtrW(notices_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  // The window takes no input meanwhile, but paints; the cursor says it is busy.
  EnableWindow(window_, FALSE);
  const TBusyCursor busy;
  const HWND notices = notices_;
  states_.Start([notices] { PostMessageW(notices, kProgressed, 0, 0); },
                [notices] { PostMessageW(notices, kFinished, 0, 0); });
  states_.StartLongRunClock(
      [this](std::chrono::milliseconds after, std::function<void()> passed) {
        clockPassed_ = std::move(passed);
        SetTimer(notices_, kLongRunTimer, UINT(after.count()), nullptr);
      },
      [this] { ShowProgressDialog(); });

  bool quitAsked = false;
  int quitCode = 0;
  while (!states_.Finished()) {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      // The program is told to end: the run stops first (Finish), so that no
      // half-written file stays.
      quitAsked = true;
      quitCode = int(message.wParam);
      break;
    }
    if (progress_ && IsDialogMessageW(progress_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  const platform::TResult<pdfassembly::TConvertResult> result = states_.Finish();

  // The window first, so that it is active again once the dialog goes.
  EnableWindow(window_, TRUE);
  if (progress_) DestroyWindow(progress_);
  progress_ = nullptr;
  DestroyWindow(notices_);  // its timer and waiting messages go with it
  notices_ = nullptr;
  if (quitAsked) PostQuitMessage(quitCode);
  return result;
}

void TConversionRun::ShowProgressDialog() {
  progress_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONVERSION_PROGRESS), window_,
                                 ProgressProcedure, reinterpret_cast<LPARAM>(this));
  if (!progress_) return;
  SendDlgItemMessageW(progress_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, windowlogic::kProgressSteps);
  ShowProgress();
  ShowWindow(progress_, SW_SHOW);
  // Under the dialog the program still works, but takes clicks again.
  SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
}

void TConversionRun::ShowProgress() {
  if (!progress_) return;
  const pdfassembly::TConvertProgress progress = states_.LatestProgress();
  SetDlgItemTextW(progress_, IDC_PROGRESS_TEXT, ProgramText(windowlogic::ProgressText(progress)).c_str());
  SendDlgItemMessageW(progress_, IDC_PROGRESS_BAR, PBM_SETPOS, WPARAM(windowlogic::ProgressPermille(progress)), 0);
}

LRESULT CALLBACK TConversionRun::NoticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* run = reinterpret_cast<TConversionRun*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (run) {
    switch (message) {
      case WM_TIMER:
        KillTimer(window, kLongRunTimer);
        if (run->clockPassed_) run->clockPassed_();
        return 0;
      case kProgressed: run->ShowProgress(); return 0;
      case kFinished: return 0;  // the run's loop looks at Finished()
      default: break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK TConversionRun::ProgressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    ShowProgramIcon(dialog);
    return TRUE;
  }
  auto* run = reinterpret_cast<TConversionRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
  // Cancel, Escape and the close button: the run stops at its next step.
  if (run && message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    run->Stop();
    return TRUE;
  }
  return FALSE;
}

}  // namespace win32window
