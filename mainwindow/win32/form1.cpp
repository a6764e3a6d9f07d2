// SPDX-License-Identifier: MIT
// The Win32 window's form: its components from the shared table, and the handlers of its three buttons.
#include "form1.h"

#include <commctrl.h>

#include "conversion_run.h"
#include "pdfassembly/convert.h"
#include "platform/win32/utf16.h"
#include "program_text.h"
#include "resource_ids.h"
#include "result_message.h"
#include "window_class.h"
#include "windowlogic/button_states.h"
#include "windowlogic/form_layout.h"

namespace win32window {

namespace {

using windowlogic::kForm1;

const wchar_t kClassName[] = L"TForm1";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The window leads the keyboard between its controls (Tab, arrows) itself.
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr COLORREF kLabelColour =
    RGB(kForm1.LabelColour >> 16 & 0xFF, kForm1.LabelColour >> 8 & 0xFF, kForm1.LabelColour & 0xFF);

// Control ids; none is IDOK or IDCANCEL, which the keyboard sends for Enter and Esc.
enum : int { kButton1Id = 101, kButton2Id, kButton3Id, kListBox1Id, kLabel1Id };

// Each control and where it sits.
struct TPlace {
  int id;
  const windowlogic::TControlLook& look;
};
constexpr TPlace kPlaces[] = {
    {kButton1Id, kForm1.Button1}, {kButton2Id, kForm1.Button2},   {kButton3Id, kForm1.Button3},
    {kLabel1Id, kForm1.Label1},   {kListBox1Id, kForm1.ListBox1},
};

int Scaled(int pixelsAt96, UINT dpi) { return MulDiv(pixelsAt96, static_cast<int>(dpi), 96); }

HFONT MakeFont(const windowlogic::TFontLook& look, UINT dpi) {
  const BYTE charset = look.CharacterSet == windowlogic::TCharacterSet::Cyrillic ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
  // A negative height is the character height without the internal leading.
  return CreateFontW(-Scaled(look.PixelHeight, dpi), 0, 0, 0, look.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     ProgramText(look.Face).c_str());
}

HWND MakeChild(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, DWORD exStyle, int id) {
  return CreateWindowExW(exStyle, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

// The window's outer rectangle for its client area at `dpi`, centred in the
// work area of the screen it is on.
RECT CentredFrame(HWND window, UINT dpi) {
  RECT frame = {0, 0, Scaled(kForm1.ClientWidth, dpi), Scaled(kForm1.ClientHeight, dpi)};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = area.left + (area.right - area.left - width) / 2;
  const int top = area.top + (area.bottom - area.top - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace

void TForm1::RegisterWindowClass(HINSTANCE instance) {
  RegisterProgramWindowClass(instance,
                             {.Name = kClassName,
                              .Procedure = WindowProcedure,
                              // A program without an icon of its own gets the system's.
                              .Icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_PROGRAM)),
                              .Cursor = LoadCursorW(nullptr, IDC_ARROW),
                              .Background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))});
}

TForm1::TForm1(bool endsProgramWhenClosed, const windowlogic::TConversionRunSeams* runSeams)
    : endsProgramWhenClosed_(endsProgramWhenClosed), runSeams_(runSeams) {
  // Made hidden and placed afterwards, once the screen it is on (and its DPI) is known.
  CreateWindowExW(kExStyle, kClassName, ProgramText(kForm1.Caption).c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!handle_) return;
  CreateControls();
  const UINT dpi = GetDpiForWindow(handle_);
  LayOut(dpi);
  const RECT frame = CentredFrame(handle_, dpi);
  SetWindowPos(handle_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateButtons();
}

TForm1::~TForm1() {
  if (handle_) DestroyWindow(handle_);
}

void TForm1::Show(int showCommand) {
  ShowWindow(handle_, showCommand);
  SetFocus(Button1);
}

void TForm1::CreateControls() {
  constexpr DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
  Button1 = MakeChild(handle_, WC_BUTTONW, ProgramText(kForm1.Button1.Caption).c_str(), button, 0, kButton1Id);
  Button2 = MakeChild(handle_, WC_BUTTONW, ProgramText(kForm1.Button2.Caption).c_str(), button, 0, kButton2Id);
  Button3 = MakeChild(handle_, WC_BUTTONW, ProgramText(kForm1.Button3.Caption).c_str(), button, 0, kButton3Id);
  Label1 = MakeChild(handle_, WC_STATICW, ProgramText(windowlogic::Label1Caption()).c_str(), SS_LEFT | SS_NOPREFIX, 0,
                     kLabel1Id);
  // One entry at a time, in the order added; no sorting.
  ListBox1 =
      MakeChild(handle_, WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                WS_EX_CLIENTEDGE, kListBox1Id);
}

void TForm1::LayOut(UINT dpi) {
  windowFont_ = TGdiFont(MakeFont(kForm1.WindowFont, dpi));
  labelFont_ = TGdiFont(MakeFont(kForm1.LabelFont, dpi));
  for (const TPlace& place : kPlaces) {
    HWND control = GetDlgItem(handle_, place.id);
    const windowlogic::TBounds& b = place.look.Bounds;
    SetWindowPos(control, nullptr, Scaled(b.Left, dpi), Scaled(b.Top, dpi), Scaled(b.Width, dpi), Scaled(b.Height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const HFONT font = place.id == kLabel1Id ? labelFont_.Get() : windowFont_.Get();
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // A new font resets the rows' height, so it is set after the font.
  SendMessageW(ListBox1, LB_SETITEMHEIGHT, 0, Scaled(kForm1.ListRowHeight, dpi));
}

void TForm1::UpdateButtons() {
  const LRESULT count = SendMessageW(ListBox1, LB_GETCOUNT, 0, 0);
  const windowlogic::TButtonStates states = windowlogic::ButtonStatesFor(count > 0 ? static_cast<size_t>(count) : 0);
  EnableWindow(Button1, states.Button1Enabled);
  EnableWindow(Button2, states.Button2Enabled);
  EnableWindow(Button3, states.Button3Enabled);
}

std::vector<std::wstring> TForm1::ListedPaths() const {
  std::vector<std::wstring> paths;
  const LRESULT count = SendMessageW(ListBox1, LB_GETCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    const LRESULT length = SendMessageW(ListBox1, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    std::vector<wchar_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    SendMessageW(ListBox1, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    paths.emplace_back(text.data());
  }
  return paths;
}

void TForm1::Button1Click() {
  if (OpenPictureDialog1.Execute(handle_)) {
    for (const std::wstring& path : OpenPictureDialog1.Files())
      SendMessageW(ListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
  UpdateButtons();
}

void TForm1::Button2Click() {
  const LRESULT selected = SendMessageW(ListBox1, LB_GETCURSEL, 0, 0);
  if (selected != LB_ERR) SendMessageW(ListBox1, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
  UpdateButtons();
}

void TForm1::Button3Click() {
  if (!SaveDialog1.Execute(handle_)) return;
  // The names as the dialogs gave them, even one holding a lone surrogate,
  // which the library then refuses rather than taking it for another name.
  std::vector<std::string> paths;
  for (const std::wstring& path : ListedPaths()) paths.push_back(platform::win32::Utf8KeepingLoneSurrogates(path));
  TConversionRun run(handle_, std::move(paths), platform::win32::Utf8KeepingLoneSurrogates(SaveDialog1.FileName()),
                     runSeams_ ? *runSeams_ : windowlogic::TConversionRunSeams{});
  running_ = &run;
  const platform::TResult<pdfassembly::TConvertResult> result = run.Execute();
  running_ = nullptr;
  switch (windowlogic::EndingOf(run.WindowCloseAsked(), result)) {
    case windowlogic::TRunEnding::CloseWindow: PostMessageW(handle_, WM_CLOSE, 0, 0); break;
    case windowlogic::TRunEnding::ShowOutcome: ShowResultMessage(handle_, *result); break;
    case windowlogic::TRunEnding::Nothing: break;
  }
}

void TForm1::RestoreFocus() {
  HWND control = lastFocus_;
  if (!control || !IsChild(handle_, control) || !IsWindowEnabled(control) || !IsWindowVisible(control))
    control = GetNextDlgTabItem(handle_, nullptr, FALSE);
  SetFocus(control ? control : handle_);
}

void TForm1::HandleCommand(int id, int notification) {
  // While a run stops, after Cancel, the window takes input but no command.
  if (notification != BN_CLICKED || running_) return;
  switch (id) {
    case kButton1Id: Button1Click(); break;
    case kButton2Id: Button2Click(); break;
    case kButton3Id: Button3Click(); break;
    case IDOK: {
      // Enter: the focused button is clicked, as in a dialog.
      const HWND focused = GetFocus();
      if (focused == Button1 || focused == Button2 || focused == Button3) SendMessageW(focused, BM_CLICK, 0, 0);
      break;
    }
    default: break;
  }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: HandleCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == Label1) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kLabelColour);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_DPICHANGED: {
      // Moved to a screen of another DPI: everything at the new scale, where Windows suggests.
      LayOut(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(handle_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_ACTIVATE:
      // As in a dialog, the keyboard returns to the control that had it, not
      // to the window itself, when a dialog or message box closes.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focused = GetFocus();
        if (focused && IsChild(handle_, focused)) lastFocus_ = focused;
      } else if (!HIWORD(wParam)) {
        RestoreFocus();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // While a conversion runs the window is disabled; the cursor still says it is busy.
      if (running_ && !running_->ProgressShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      if (running_) {
        running_->AskToClose();
        return 0;
      }
      break;
    case WM_DESTROY:
      // The main window closing ends the program; a window of the tests just goes.
      if (endsProgramWhenClosed_) PostQuitMessage(0);
      break;
    default: break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    form->handle_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return form->HandleMessage(message, wParam, lParam);
}

}  // namespace win32window
