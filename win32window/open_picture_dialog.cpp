#include "open_picture_dialog.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>

namespace {

// Room for some thousands of names at first; a larger pick asks again.
constexpr size_t kFirstBufferChars = 1 << 16;
// A pick that needs more than this is refused like any failing dialog.
constexpr size_t kLargestBufferChars = size_t{1} << 26;

const wchar_t kFilter[] = L"Fichier image JPEG (*.jpg)\0*.jpg;*.jpeg\0";

}  // namespace

std::vector<std::wstring> PathsOfMultiSelection(const wchar_t* result, size_t fileOffset) {
  std::vector<std::wstring> paths;
  if (fileOffset == 0 || result[fileOffset - 1] != L'\0') {
    paths.emplace_back(result);  // one file: its full path
    return paths;
  }
  std::wstring folder(result);
  const wchar_t* name = result + folder.size() + 1;
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  for (; *name; name += wcslen(name) + 1)
    paths.push_back(folder + name);
  return paths;
}

bool TOpenPictureDialog::Execute(HWND owner) {
  files_.clear();
  size_t bufferChars = kFirstBufferChars;
  while (bufferChars <= kLargestBufferChars) {
    std::wstring buffer(bufferChars, L'\0');
    lastFirstPath_.copy(buffer.data(), std::min(lastFirstPath_.size(), bufferChars - 1));
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(bufferChars);
    // No check that a typed name exists: a name typed by hand is listed as it stands.
    dialog.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (GetOpenFileNameW(&dialog)) {
      files_ = PathsOfMultiSelection(buffer.c_str(), dialog.nFileOffset);
      if (!files_.empty()) lastFirstPath_ = files_.front();
      return true;
    }
    if (CommDlgExtendedError() != FNERR_BUFFERTOOSMALL) return false;  // cancelled or failed
    // The names did not fit: the first two bytes say how many characters they
    // need (cut to 16 bits), so the dialog is asked again with room enough.
    const size_t needed = *reinterpret_cast<const WORD*>(buffer.data());
    bufferChars = std::max(needed + 1, bufferChars * 2);
  }
  return false;
}
