// SPDX-License-Identifier: MIT
// The system's file-save dialog for the PDF document, remembering the last output.
#include "save_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "file_dialog_look.h"
#include "program_text.h"

namespace win32window {

namespace {

// Room for the longest path Windows takes (\\?\ form).
constexpr size_t kBufferChars = 32768;

}  // namespace

bool TSaveDialog::Execute(HWND owner) {
  std::wstring buffer(kBufferChars, L'\0');
  fileName_.copy(buffer.data(), std::min(fileName_.size(), kBufferChars - 1));
  const windowlogic::TFileDialogLook& look = windowlogic::kForm1.SaveDialog1;
  const std::wstring filter = DialogFilter(look.Filter);
  // Appended by the dialog to a typed name that has no extension.
  const std::wstring extension = look.DefaultExtension ? ProgramText(look.DefaultExtension) : std::wstring();
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(kBufferChars);
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = DialogFlags(look) | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return false;
  fileName_ = buffer.c_str();
  return true;
}

}  // namespace win32window
