// SPDX-License-Identifier: MIT
// Which buttons may be clicked for a list of so many files.
#include "windowlogic/button_states.h"

namespace windowlogic {

TButtonStates ButtonStatesFor(size_t entryCount) {
  const bool listHoldsEntries = entryCount > 0;
  return {true, listHoldsEntries, listHoldsEntries};
}

}  // namespace windowlogic
