// SPDX-License-Identifier: MIT
// Turning the form's dialog filters and options into what the common dialogs take.
#include "file_dialog_look.h"

#include <commdlg.h>

#include "program_text.h"

namespace win32window {

std::wstring DialogFilter(const windowlogic::TFileFilter& filter) {
  std::wstring text = ProgramText(filter.Description) + L'\0';
  bool first = true;
  for (const char* pattern : filter.Patterns) {
    if (pattern == nullptr) continue;
    if (!first) text += L';';
    text += ProgramText(pattern);
    first = false;
  }
  return text + L'\0';
}

DWORD DialogFlags(const windowlogic::TFileDialogLook& look) {
  return (look.SeveralFiles ? DWORD(OFN_ALLOWMULTISELECT) : 0) |
         (look.AskBeforeReplacing ? DWORD(OFN_OVERWRITEPROMPT) : 0);
}

}  // namespace win32window
