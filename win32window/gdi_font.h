// SPDX-License-Identifier: MIT
// A GDI font owned by the object that made it.
#pragma once

#include <windows.h>

namespace win32window {

class TGdiFont {
 public:
  TGdiFont() = default;
  ~TGdiFont() { Reset(nullptr); }
  TGdiFont(const TGdiFont&) = delete;
  TGdiFont& operator=(const TGdiFont&) = delete;

  // Takes `font`, deleting the one held before.
  void Reset(HFONT font) {
    if (font_) DeleteObject(font_);
    font_ = font;
  }
  HFONT Get() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

}  // namespace win32window
