// SPDX-License-Identifier: MIT
// Commands run by the shell, as a user would type them.
#pragma once

#include <string>

namespace testsupport {

struct TCommandResult {
  int ExitCode;
  std::string Output;  // standard output and standard error together
};
// Runs command with sh and answers its exit code and output.
TCommandResult RunCommand(const std::string& command);
// Quotes text for the shell.
std::string Quoted(const std::string& text);

}  // namespace testsupport
