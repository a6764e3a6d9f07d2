// SPDX-License-Identifier: MIT
// The Windows program's main routine: the main window and its message loop.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The file dialogs host the shell's folder views, which want a single-threaded apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int exitCode = 0;
  {
    win32window::TForm1::RegisterWindowClass(instance);
    win32window::TForm1 Form1;
    if (!Form1.Handle()) return 1;
    Form1.Show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      // Tab, Enter, Space and the arrow keys move between and press the controls.
      if (Form1.TakeDialogKey(&message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    exitCode = static_cast<int>(message.wParam);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return exitCode;
}
