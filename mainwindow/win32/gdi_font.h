// SPDX-License-Identifier: MIT
// A GDI font owned by the object that made it, on the platform layer's one
// owner of resources (platform/owned.h).
#pragma once

#include <windows.h>

#include "platform/owned.h"

namespace win32window {

struct TGdiFontDeleter {
  using TValue = HFONT;
  static TValue None() { return nullptr; }
  static bool Valid(TValue font) { return font != nullptr; }
  static bool Close(TValue font) { return DeleteObject(font) != 0; }
};

// A font CreateFontW made, deleted when its owner goes away or takes another.
using TGdiFont = platform::TOwned<TGdiFontDeleter>;

}  // namespace win32window
