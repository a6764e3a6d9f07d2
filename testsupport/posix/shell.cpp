// SPDX-License-Identifier: MIT
// Commands run by the shell.
#include "testsupport/posix/shell.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

// Runs a command through popen and reads its output to the end before pclose collects the status.
// An exit code of -1 means that popen failed or the shell did not exit normally.
TCommandResult RunCommand(const std::string& command) {
  TCommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.Output.append(chunk.data(), n);
  int status = pclose(pipe);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote closes the text, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace testsupport
