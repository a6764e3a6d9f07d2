// SPDX-License-Identifier: MIT
// What the open-picture dialog keeps while it is open, and the hook through
// which the system's dialog tells it what happens: the preview pane follows
// the highlighted file, the name buffer grows with the selection, and the
// order of the file view is noted when the names come from a selection.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

namespace win32window {

struct TOpenDialogSession {
  // The dialog's name buffer: the starting name, then the names picked. The
  // hook makes it larger when a selection's names would not fit.
  std::wstring Buffer;
  // The names the dialog wrote into its name box for the latest selection.
  std::wstring SelectionText;
  // True when the names confirmed are those of the selection, not typed.
  bool PickedBySelection = false;
  // The file view's entries, as it shows them, when the names were confirmed.
  std::vector<std::wstring> ShownNames;
  // True while the preview has yet to follow a change of the selection.
  bool SelectionChangePending = false;

  // Fills in the dialog's hook, its template (the preview pane) and buffer.
  void Attach(OPENFILENAMEW& dialog);
};

// The path of `name` in `folder`: a name that is a full path (C:\... or
// \\server\...) stands as it is; empty when a relative name has no folder.
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& name);
// A file dialog's name box: a combo box in the explorer-style dialogs, an
// edit box in others.
HWND NameBoxOf(HWND dialog);

}  // namespace win32window
