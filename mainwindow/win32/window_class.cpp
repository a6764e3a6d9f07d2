// SPDX-License-Identifier: MIT
// Registering one of the program's window classes.
#include "window_class.h"

namespace win32window {

void RegisterProgramWindowClass(HINSTANCE instance, const TWindowClass& windowClass) {
  WNDCLASSEXW registered = {};
  registered.cbSize = sizeof registered;
  registered.lpfnWndProc = windowClass.Procedure;
  registered.hInstance = instance;
  registered.hIcon = windowClass.Icon;
  registered.hCursor = windowClass.Cursor;
  registered.hbrBackground = windowClass.Background;
  registered.lpszClassName = windowClass.Name;
  RegisterClassExW(&registered);  // fails harmlessly when it exists already
}

}  // namespace win32window
