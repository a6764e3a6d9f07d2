// SPDX-License-Identifier: MIT
// A file dialog's filter and options as the system's common dialogs take them.
#pragma once

#include <windows.h>

#include <string>

#include "windowlogic/form_layout.h"

namespace win32window {

// The description, then the patterns joined by ';', each ended by a zero
// (the text's own zero ends the list).
std::wstring DialogFilter(const windowlogic::TFileFilter& filter);

// The common dialog's flags for what `look` lets the person do: pick several
// files, and be asked before an existing file is replaced.
DWORD DialogFlags(const windowlogic::TFileDialogLook& look);

}  // namespace win32window
