// SPDX-License-Identifier: MIT
#include "windowlogic/button_states.h"

namespace windowlogic {

TButtonStates ButtonStatesFor(size_t entryCount) {
  const bool listHoldsEntries = entryCount > 0;
  return {true, listHoldsEntries, listHoldsEntries};
}

}  // namespace windowlogic
