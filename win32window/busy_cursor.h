// SPDX-License-Identifier: MIT
// The hourglass while the window is busy, the previous cursor back afterwards.
#pragma once

#include <windows.h>

class TBusyCursor {
 public:
  TBusyCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
  ~TBusyCursor() { SetCursor(previous_); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

 private:
  HCURSOR previous_;
};
