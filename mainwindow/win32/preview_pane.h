// SPDX-License-Identifier: MIT
// The preview pane of the open-picture dialog: shows the highlighted JPEG file
// upright as its page will be, shrunk to fit the pane with its proportions
// kept, or nothing when the file is not a picture the decoder can read.
// Pictures are decoded on the preview's own thread (TPreviewWorker), so the
// dialog answers at once whatever is highlighted; when the highlight moves on,
// the older decode is dropped and only the latest file is shown. That thread
// and its latest request are the program's, not each pane's: one pane at a
// time (the dialog is modal).
// A window of class kClassName; the dialog's template places it.
#pragma once

#include <windows.h>

#include <string>

#include "preview_decoder.h"

namespace win32window {

class TPreviewPane {
 public:
  static constexpr const wchar_t* kClassName = L"TPreviewPane";
  // Registers the pane's window class; again is harmless.
  static void RegisterWindowClass(HINSTANCE instance);
  // The pane behind a window of its class.
  static TPreviewPane* OfWindow(HWND window);

  // Shows the file at `path` once it is decoded; an empty path clears the pane.
  void ShowFile(const std::wstring& path);
  void Clear();

  // The decoded picture, empty while the pane is.
  const TPreviewPicture& Picture() const { return picture_; }
  // The file the pane shows or is decoding; empty when it is cleared.
  const std::wstring& File() const { return file_; }
  // True while the latest file is still being decoded.
  bool Decoding() const { return decoding_; }
  // Where the picture is drawn, in the pane's client coordinates.
  RECT PictureArea() const;

 private:
  explicit TPreviewPane(HWND window) : window_(window) {}
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc) const;
  void TakePicture(uint64_t request, TPreviewPicture* delivered);
  void DropDecodes();
  RECT Inside() const;

  HWND window_;
  TPreviewPicture picture_;
  std::wstring file_;
  bool decoding_ = false;
};

}  // namespace win32window
