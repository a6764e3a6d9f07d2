// One conversion as the command line runs it, and the exit status it ends with.
#pragma once

#include <string>
#include <vector>

namespace cli {

enum TExitStatus : int {
  kExitWritten = 0,
  kExitUnusableImages = 1,
  kExitUsage = 2,
  kExitOutputFailed = 3,
};

// Converts paths into output with the library, showing progress when standard
// error is a terminal and stopping on Ctrl-C. An existing output that is not a
// PDF document is replaced only when force is set. Reports every unusable
// image and any output failure on standard error, and answers the exit
// status; when a stop signal stopped the run, it ends the process by that
// signal instead.
int RunConversion(const std::vector<std::string>& paths, const std::string& output, bool force);

}  // namespace cli
