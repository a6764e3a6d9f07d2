// SPDX-License-Identifier: MIT
#include "conversion_run.h"

#include <commctrl.h>

#include <thread>
#include <utility>

#include "busy_cursor.h"
#include "resource_ids.h"
#include "windowlogic/progress_text.h"
#include "wide_text.h"

namespace win32window {

namespace {

// Runs shorter than this show nothing but the busy cursor.
constexpr UINT kLongRunMs = 1000;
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

TConversionRunSeams& ConversionRunSeams() {
  static TConversionRunSeams seams;
  return seams;
}

TConversionRun::TConversionRun(HWND window, std::vector<std::string> paths, std::string outputPath)
    : window_(window), paths_(std::move(paths)), outputPath_(std::move(outputPath)) {}

void TConversionRun::Stop() {
  stop_ = true;
  // The dialog goes; the window waits, busy, until the run has stopped.
  if (progress_) ShowWindow(progress_, SW_HIDE);
}

void TConversionRun::AskToClose() {
  closeAsked_ = true;
  Stop();
}

std::optional<pdfassembly::TConvertResult> TConversionRun::Execute() {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  WNDCLASSEXW noticeClass = {};
  noticeClass.cbSize = sizeof noticeClass;
  noticeClass.lpfnWndProc = NoticeProcedure;
  noticeClass.hInstance = program;
  noticeClass.lpszClassName = kNoticeClass;
  RegisterClassExW(&noticeClass);  // fails harmlessly when it exists already
  notices_ = CreateWindowExW(0, kNoticeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, program, nullptr);
  SetWindowLongPtrW(notices_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  const TConversionRunSeams seams = ConversionRunSeams();
  pdfassembly::TConvertOptions options;
  options.StopRequested = &stop_;
  options.OnProgress = [this](const pdfassembly::TConvertProgress& progress) {
    {
      std::lock_guard<std::mutex> lock(progressMutex_);
      latest_ = progress;
    }
    PostMessageW(notices_, kProgressed, 0, 0);
  };
  {
    std::lock_guard<std::mutex> lock(progressMutex_);
    latest_.PageCount = paths_.size();
  }

  // The window takes no input meanwhile, but paints; the cursor says it is busy.
  EnableWindow(window_, FALSE);
  const TBusyCursor busy;
  pdfassembly::TConvertReport report;
  std::thread worker([&] {
    if (seams.BeforeConverting) seams.BeforeConverting();
    report = pdfassembly::ConvertJpegsToPdfReporting(paths_, outputPath_, options);
    finished_ = true;
    PostMessageW(notices_, kFinished, 0, 0);
  });
  if (seams.StartLongRunClock) seams.StartLongRunClock([this] { ShowProgressDialog(); });
  else SetTimer(notices_, kLongRunTimer, kLongRunMs, nullptr);

  bool quitAsked = false;
  int quitCode = 0;
  while (!finished_) {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      // The program is told to end: the run stops first, so that no half-written file stays.
      quitAsked = true;
      quitCode = int(message.wParam);
      stop_ = true;
      break;
    }
    if (progress_ && IsDialogMessageW(progress_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  worker.join();

  // The window first, so that it is active again once the dialog goes.
  EnableWindow(window_, TRUE);
  if (progress_) DestroyWindow(progress_);
  progress_ = nullptr;
  DestroyWindow(notices_);  // its timer and waiting messages go with it
  notices_ = nullptr;
  if (quitAsked) PostQuitMessage(quitCode);
  if (stop_ && report.Result != pdfassembly::crSuccess) return std::nullopt;
  return report.Result;
}

void TConversionRun::ShowProgressDialog() {
  if (progress_ || stop_ || finished_) return;
  progress_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONVERSION_PROGRESS), window_,
                                 ProgressProcedure, reinterpret_cast<LPARAM>(this));
  if (!progress_) return;
  SendDlgItemMessageW(progress_, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 1000);
  ShowProgress();
  ShowWindow(progress_, SW_SHOW);
  // Under the dialog the program still works, but takes clicks again.
  SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
}

void TConversionRun::ShowProgress() {
  if (!progress_) return;
  pdfassembly::TConvertProgress progress;
  {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress = latest_;
  }
  SetDlgItemTextW(progress_, IDC_PROGRESS_TEXT, WideText(windowlogic::ProgressText(progress)).c_str());
  SendDlgItemMessageW(progress_, IDC_PROGRESS_BAR, PBM_SETPOS, WPARAM(windowlogic::ProgressPermille(progress)), 0);
}

LRESULT CALLBACK TConversionRun::NoticeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* run = reinterpret_cast<TConversionRun*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (run) {
    switch (message) {
      case WM_TIMER:
        KillTimer(window, kLongRunTimer);
        run->ShowProgressDialog();
        return 0;
      case kProgressed: run->ShowProgress(); return 0;
      case kFinished: return 0;  // the run's loop looks at finished_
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
