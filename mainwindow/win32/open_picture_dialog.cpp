// SPDX-License-Identifier: MIT
// The open-picture dialog: the system's file-open dialog with its preview pane.
#include "open_picture_dialog.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cwchar>

#include "file_dialog_look.h"
#include "open_dialog_session.h"
#include "windowlogic/picked_order.h"

namespace win32window {

namespace {

// Room for some thousands of names at first; the dialog's hook makes it
// larger as a selection grows.
constexpr size_t kFirstBufferChars = 1 << 16;
// A pick that needs more than this is refused like any failing dialog.
constexpr size_t kLargestBufferChars = size_t{1} << 26;

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// `paths` in the order the file view showed them (`shown`).
std::vector<std::wstring> InShownOrder(const std::vector<std::wstring>& paths, const std::vector<std::wstring>& shown) {
  std::vector<std::wstring> names;
  names.reserve(paths.size());
  for (const std::wstring& path : paths) names.push_back(FileNameOf(path));
  std::vector<std::wstring> ordered;
  ordered.reserve(paths.size());
  for (size_t position : windowlogic::ShownOrder(names, shown)) ordered.push_back(paths[position]);
  return ordered;
}

}  // namespace

std::vector<std::wstring> PathsOfMultiSelection(const wchar_t* result, size_t fileOffset) {
  std::vector<std::wstring> paths;
  if (fileOffset == 0 || result[fileOffset - 1] != L'\0') {
    paths.emplace_back(result);  // one file: its full path
    return paths;
  }
  const std::wstring folder(result);
  // Full paths typed into the name box come as typed, after the folder.
  for (const wchar_t* name = result + folder.size() + 1; *name; name += wcslen(name) + 1)
    paths.push_back(PathInFolder(folder, name));
  return paths;
}

bool TOpenPictureDialog::Execute(HWND owner) {
  files_.clear();
  const windowlogic::TFileDialogLook& look = windowlogic::kForm1.OpenPictureDialog1;
  const std::wstring filter = DialogFilter(look.Filter);
  size_t bufferChars = kFirstBufferChars;
  while (bufferChars <= kLargestBufferChars) {
    TOpenDialogSession session;
    session.Buffer.assign(bufferChars, L'\0');
    lastFirstPath_.copy(session.Buffer.data(), std::min(lastFirstPath_.size(), bufferChars - 1));
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    // No check that a typed name exists: a name typed by hand is listed as it stands.
    dialog.Flags = DialogFlags(look) | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    session.Attach(dialog);
    if (GetOpenFileNameW(&dialog)) {
      // The hook may have given the dialog a larger buffer meanwhile.
      files_ = PathsOfMultiSelection(dialog.lpstrFile, dialog.nFileOffset);
      if (session.PickedBySelection) files_ = InShownOrder(files_, session.ShownNames);
      if (!files_.empty()) lastFirstPath_ = files_.front();
      return true;
    }
    if (CommDlgExtendedError() != FNERR_BUFFERTOOSMALL) return false;  // cancelled or failed
    // Names typed by hand that did not fit (a selection's always do): the
    // first two bytes say how many characters they need (cut to 16 bits), so
    // the dialog is asked again with room enough.
    const size_t needed = *reinterpret_cast<const WORD*>(dialog.lpstrFile);
    bufferChars = std::max(needed + 1, bufferChars * 2);
  }
  return false;
}

}  // namespace win32window
