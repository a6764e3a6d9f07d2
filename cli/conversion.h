// SPDX-License-Identifier: MIT
// One conversion as the command line runs it, and the exit status it ends with.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "image_paths.h"

namespace cli {

enum TExitStatus : int {
  kExitWritten = 0,
  kExitUnusableImages = 1,
  kExitUsage = 2,
  kExitOutputFailed = 3,
};

// Converts the gathered paths into line.Output (standard output for "-") with the library, as the line asks for the
// document, showing progress when standard error is a terminal and stopping on
// Ctrl-C. An existing output that is not a PDF document is replaced only when
// line.Force is set. Reports every unusable image and any output failure on
// standard error, and answers the exit status; when a stop signal stopped the
// run, it ends the process by that signal instead. With checkOnly (or
// line.DryRun), everything is checked and nothing written.
int RunConversion(const TGatheredImages& gathered, const TCommandLine& line, bool checkOnly = false);

// How messages name the output: "standard output" for "-".
std::string ShownOutput(const TCommandLine& line);

}  // namespace cli
