// SPDX-License-Identifier: MIT
// The manual page's text, where the system has no manual reader to show it.
#pragma once

#include <string>

namespace cli {

// The whole manual as plain text, which --help then shows; empty where the
// manual is installed for a manual reader and --help stays short.
std::string BuiltInManual();

}  // namespace cli
