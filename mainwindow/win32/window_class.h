// SPDX-License-Identifier: MIT
// Registering one of the program's window classes, the same way for each.
#pragma once

#include <windows.h>

namespace win32window {

// What one of the program's window classes sets; everything else is the
// system's default.
struct TWindowClass {
  const wchar_t* Name = nullptr;
  WNDPROC Procedure = nullptr;
  HICON Icon = nullptr;         // nullptr: the system's
  HCURSOR Cursor = nullptr;     // nullptr: the window sets the cursor itself
  HBRUSH Background = nullptr;  // nullptr: the window paints all of itself
};

// Registers the class for instance. A class registered before stays as it
// was: registering it again fails harmlessly, so that each window may ask
// before its first use.
void RegisterProgramWindowClass(HINSTANCE instance, const TWindowClass& windowClass);

}  // namespace win32window
