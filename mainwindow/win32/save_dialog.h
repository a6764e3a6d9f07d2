// SPDX-License-Identifier: MIT
// The save dialog: the system's file-save dialog for the PDF document,
// remembering the last output.
#pragma once

#include <windows.h>

#include <string>

namespace win32window {

class TSaveDialog {
 public:
  // Shows the dialog modally over `owner`; true when the user confirmed.
  bool Execute(HWND owner);
  // The full path chosen last time.
  const std::wstring& FileName() const { return fileName_; }

 private:
  std::wstring fileName_;
};

}  // namespace win32window
