// SPDX-License-Identifier: MIT
// The preview pane's window: asking the preview worker for the highlighted file and painting its picture.
#include "preview_pane.h"

#include <memory>

#include "preview_worker.h"
#include "window_class.h"

namespace win32window {

namespace {

// The worker's message: a decoded picture (lParam) for request wParam.
constexpr UINT kPictureDecoded = WM_APP + 1;

}  // namespace

void TPreviewPane::RegisterWindowClass(HINSTANCE instance) {
  RegisterProgramWindowClass(
      instance, {.Name = kClassName, .Procedure = WindowProcedure, .Cursor = LoadCursorW(nullptr, IDC_ARROW)});
}

// Null for a window without a pane: before WM_NCCREATE has stored the pointer, after WM_NCDESTROY
// has reset it, or when the handle itself is null. Callers check for this.
TPreviewPane* TPreviewPane::OfWindow(HWND window) {
  return reinterpret_cast<TPreviewPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TPreviewPane::ShowFile(const std::wstring& path) {
  if (path.empty()) return Clear();
  // The dialog's hook may ask for the same file several times, as on set-up and then on a folder
  // change; the picture, or the decode under way, is kept.
  if (path == file_) return;
  file_ = path;
  decoding_ = true;
  // The previous picture would stand for the wrong file until this one is decoded.
  picture_ = {};
  InvalidateRect(window_, nullptr, TRUE);
  const RECT inside = Inside();
  TPreviewWorker::Instance().Request(path, {inside.right - inside.left, inside.bottom - inside.top}, window_,
                                     kPictureDecoded);
}

void TPreviewPane::Clear() {
  // Comes before the fields are reset, so that no picture still queued can fill the pane again
  // after it was emptied.
  DropDecodes();
  file_.clear();
  decoding_ = false;
  picture_ = {};
  InvalidateRect(window_, nullptr, TRUE);
}

// Owns `delivered` from here on: a picture that comes too late is freed on return as well.
void TPreviewPane::TakePicture(uint64_t request, TPreviewPicture* delivered) {
  std::unique_ptr<TPreviewPicture> picture(delivered);
  if (!TPreviewWorker::Instance().IsLatest(request)) return;  // the highlight has moved on
  decoding_ = false;
  picture_ = std::move(*picture);
  InvalidateRect(window_, nullptr, TRUE);
}

void TPreviewPane::DropDecodes() {
  TPreviewWorker::Instance().DropAll();
  // Nothing is posted after DropAll; pictures already on their way are freed.
  MSG message;
  // Only this window's picture messages are taken out. Each carries a heap object that nobody
  // would free if its message were simply discarded.
  while (PeekMessageW(&message, window_, kPictureDecoded, kPictureDecoded, PM_REMOVE))
    delete reinterpret_cast<TPreviewPicture*>(message.lParam);
}

RECT TPreviewPane::Inside() const {
  RECT client = {};
  GetClientRect(window_, &client);
  const int margin = MulDiv(windowlogic::kPreviewMargin, int(GetDpiForWindow(window_)), 96);
  InflateRect(&client, -margin, -margin);
  // A pane narrower than its two margins would turn inside out: 10 wide with margins of 8 gives
  // left 8 and right 2, so right becomes 8 and the width 0.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

RECT TPreviewPane::PictureArea() const {
  const RECT inside = Inside();
  // Worked out anew at each painting, so the picture stays centred when the pane's size changes:
  // 100 wide in an inside of 200 that starts at 8, it begins at 8 + 50 = 58.
  const windowlogic::TPixelSize shown =
      windowlogic::FitInside(picture_.Size, {inside.right - inside.left, inside.bottom - inside.top});
  const int left = inside.left + (inside.right - inside.left - shown.Width) / 2;
  const int top = inside.top + (inside.bottom - inside.top - shown.Height) / 2;
  return {left, top, left + shown.Width, top + shown.Height};
}

void TPreviewPane::Paint(HDC dc) const {
  RECT client = {};
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (picture_.Empty()) return;
  const RECT area = PictureArea();
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture_.Size.Width;
  info.bmiHeader.biHeight = -picture_.Size.Height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, HALFTONE);
  // GDI asks for the brush origin to be set again after HALFTONE is chosen, or brushes may be
  // misaligned.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0, picture_.Size.Width,
                picture_.Size.Height, picture_.Pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK TPreviewPane::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TPreviewPane* pane = OfWindow(window);
  switch (message) {
    case WM_NCCREATE:
      // The window owns its pane from its first moments until WM_NCDESTROY; DefWindowProcW below
      // then lets the creation go on.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TPreviewPane(window)));
      break;
    case WM_NCDESTROY:
      if (pane) {
        // Needs the window handle and the pane, so it runs before the pointer is reset and the
        // pane deleted.
        pane->DropDecodes();
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete pane;
      }
      break;
    case kPictureDecoded:
      if (pane) pane->TakePicture(uint64_t(wParam), reinterpret_cast<TPreviewPicture*>(lParam));
      else delete reinterpret_cast<TPreviewPicture*>(lParam);
      return 0;
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      if (pane) pane->Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    // Paints into the caller's device context, without BeginPaint, as no update region is
    // involved.
    case WM_PRINTCLIENT:
      if (pane) pane->Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32window
