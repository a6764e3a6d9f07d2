// SPDX-License-Identifier: MIT
// On POSIX systems the manual page is installed for man(1).
#include "manual.h"

namespace cli {

std::string BuiltInManual() { return {}; }

}  // namespace cli
