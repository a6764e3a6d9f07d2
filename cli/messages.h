// SPDX-License-Identifier: MIT
// Everything the program says: problems on standard error, help and version on
// standard output.
#pragma once

#include <string>
#include <string_view>

namespace cli {

inline constexpr const char* kProgramName = "jpeg-to-pdf-cli";

// "jpeg-to-pdf-cli: SUBJECT: REASON" on standard error. A line that cannot be
// written is lost: the exit status, already not 0, still tells the failure.
void ReportProblem(std::string_view subject, std::string_view reason);
// "jpeg-to-pdf-cli: MESSAGE" and where to find help, on standard error.
void ReportUsageError(std::string_view message);

// Writes text to standard output; when it cannot, says why on standard error
// ("jpeg-to-pdf-cli: standard output: No space left on device") and answers false.
bool PrintOrSayWhy(std::string_view text);

// On standard output. False, once the failure is said on standard error, when
// the text could not be written (a full disk, a closed output).
bool PrintHelp();
bool PrintVersion();

}  // namespace cli
