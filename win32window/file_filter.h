// SPDX-License-Identifier: MIT
// A file dialog's filter as the system's common dialogs take it.
#pragma once

#include <string>

#include "windowlogic/form_layout.h"

namespace win32window {

// The description, then the patterns joined by ';', each ended by a zero
// (the text's own zero ends the list).
std::wstring DialogFilter(const windowlogic::TFileFilter& filter);

}  // namespace win32window
