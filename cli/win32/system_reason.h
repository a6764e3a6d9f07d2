// The system's own words for a Win32 error code.
#pragma once

#include <string>

namespace cli {

// FormatMessageW's text for error (a GetLastError code) in UTF-8, without the
// line break and full stop that end it, so that it reads like a POSIX reason
// at the end of a message line; "error N" when the system has no text.
std::string SystemReason(unsigned long error);

}  // namespace cli
