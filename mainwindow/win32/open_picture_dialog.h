// SPDX-License-Identifier: MIT
// The open-picture dialog: the system's file-open dialog for JPEG files,
// several at a time, with a preview pane of the highlighted picture,
// remembering the first path of the last pick.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32window {

class TOpenPictureDialog {
 public:
  // Shows the dialog modally over `owner`; true when the user confirmed.
  bool Execute(HWND owner);
  // Full paths of the files chosen last time: in the order the dialog's file
  // view shows them when they were selected there, in the order typed when
  // they were typed.
  const std::vector<std::wstring>& Files() const { return files_; }

 private:
  std::vector<std::wstring> files_;
  std::wstring lastFirstPath_;  // the dialog opens again with this name
};

// The full paths in a multi-select result: either one full path, or the folder
// followed by the names in it (or full paths, as typed), each ended by a zero,
// the whole ended by two.
std::vector<std::wstring> PathsOfMultiSelection(const wchar_t* result, size_t fileOffset);

}  // namespace win32window
