// SPDX-License-Identifier: MIT
// The hourglass while the window is busy, the previous cursor back afterwards.
#pragma once

#include <windows.h>

namespace win32window {

class TBusyCursor {
 public:
  TBusyCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~TBusyCursor() { SetCursor(previous_); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace win32window
