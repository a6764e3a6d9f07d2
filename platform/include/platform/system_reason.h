// SPDX-License-Identifier: MIT
// The system's own words for an error code.
#pragma once

#include <string>

namespace platform {

// The system's text for code (an errno value on POSIX systems, a Win32 error
// code on Windows), without a closing full stop, so that it reads at the end
// of a message line: "No space left on device". "system error N" when the
// system has no text for it. Each system's backend defines it.
std::string SystemReason(int code);

}  // namespace platform
