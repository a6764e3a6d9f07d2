// SPDX-License-Identifier: MIT
// Everything the program says: problems and notes on standard error, help and
// version on standard output.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace cli {

inline constexpr const char* kProgramName = "jpeg-to-pdf-cli";

// "jpeg-to-pdf-cli: SUBJECT: REASON" on standard error. A line that cannot be
// written is lost: the exit status, already not 0, still tells the failure.
void ReportProblem(std::string_view subject, std::string_view reason);
// "jpeg-to-pdf-cli: SUBJECT: TEXT" on standard error, for what is no problem:
// a note on one image, the summary of a run that succeeded (--verbose).
void ReportNote(std::string_view subject, std::string_view text);
// "jpeg-to-pdf-cli: REASON" and where to find help, on standard error.
void ReportUsageError(std::string_view reason);

// Writes text to standard output; when it cannot, says why on standard error
// ("jpeg-to-pdf-cli: standard output: No space left on device") and fails.
platform::TResult<void> PrintOrReport(std::string_view text);

// On standard output, as PrintOrReport writes (a full disk, a closed output fail).
platform::TResult<void> PrintHelp();
platform::TResult<void> PrintVersion();

}  // namespace cli
