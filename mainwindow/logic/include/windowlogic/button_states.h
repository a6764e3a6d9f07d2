// SPDX-License-Identifier: MIT
// Which of the window's three buttons may be clicked, for either window.
#pragma once

#include <cstddef>

namespace windowlogic {

struct TButtonStates {
  bool Button1Enabled = true;   // "Sekil ac": always
  bool Button2Enabled = false;  // "Sil"
  bool Button3Enabled = false;  // "PDF formatina cevir"
};

// The buttons' states for a list of `entryCount` entries: deleting and
// converting need at least one entry; adding is always possible.
TButtonStates ButtonStatesFor(size_t entryCount);

}  // namespace windowlogic
