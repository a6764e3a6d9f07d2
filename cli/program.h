// SPDX-License-Identifier: MIT
// The whole program behind each system's entry point.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Runs the program on the arguments after its name (UTF-8 on every system) and
// answers its exit status.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace cli
