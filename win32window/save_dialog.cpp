// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <commdlg.h>

#include <algorithm>

namespace win32window {

namespace {

// Room for the longest path Windows takes (\\?\ form).
constexpr size_t kBufferChars = 32768;
// Pairs of description and pattern, each part ended by a zero; the literal's own zero makes the
// second one that ends the list.
const wchar_t kFilter[] = L"Fichier PDF\0*.pdf\0";

}  // namespace

bool TSaveDialog::Execute(HWND owner) {
  std::wstring buffer(kBufferChars, L'\0');
  // Copying stops one short of the buffer, so its zero fill still ends the name.
  fileName_.copy(buffer.data(), std::min(fileName_.size(), kBufferChars - 1));
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(kBufferChars);
  dialog.lpstrDefExt = L"PDF";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  // Cancelling and failing both leave fileName_ as it was.
  if (!GetSaveFileNameW(&dialog)) return false;
  fileName_ = buffer.c_str();
  return true;
}

}  // namespace win32window
