// SPDX-License-Identifier: MIT
// Running a program as a child process and timing it from start to exit.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct TProcessRun {
  bool Succeeded = false;  // started, and exited with status 0
  double Seconds = 0;      // wall-clock time from spawning to reaping
  double CpuSeconds = 0;   // user and system time the child used: steadier than
                           // wall-clock time when other work shares the machine
};

// Runs argv[0] (an absolute path) with standard output sent to stdoutPath, which
// is created or emptied first as a shell's "> file" does. Both sides of every
// comparison go through here, so they start and end the same way.
TProcessRun RunTimed(const std::vector<std::string>& argv, const std::string& stdoutPath);

// The absolute path of a program found on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

}  // namespace bench
