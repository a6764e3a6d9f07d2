// SPDX-License-Identifier: MIT
// What the program under test says and can do where it runs: here a POSIX
// system (the same tables run against the Windows build under Wine with
// wine/platform_expectations.h).
#pragma once

#include <cstddef>

namespace clitest {

// The system's reasons for the failures the tables provoke.
inline constexpr const char* kNoSuchFile = "No such file or directory";
inline constexpr const char* kNoSuchFolder = "No such file or directory";
// Any byte but NUL and '/' may be in a name: a strange one is just missing.
inline constexpr const char* kInvalidName = "No such file or directory";
// A standard stream that is full (/dev/full) or closed.
inline constexpr const char* kNoSpace = "No space left on device";
inline constexpr const char* kNoStream = "Bad file descriptor";
// A standard stream that is a pipe whose reader has gone.
inline constexpr const char* kBrokenPipe = "Broken pipe";
// A document for standard output where it is closed: its write fails.
inline constexpr const char* kNoOutputForTheDocument = "Bad file descriptor";
// An output or a list that is a folder.
inline constexpr const char* kIsAFolder = "Is a directory";
inline constexpr const char* kImageIsAFolder = "not a regular file (folder)";

// The longest path a list may give, counted in its unit.
inline constexpr size_t kLongestListedPath = 4095;
inline constexpr const char* kPathLengthUnit = "bytes";

// Names may hold a newline (only a NUL-separated list can give one).
inline constexpr bool kNamesMayHoldNewlines = true;
// A name is any bytes but NUL and '/', UTF-8 or not.
inline constexpr bool kNamesMayBeAnyBytes = true;
// A run as another, unprivileged user can be made.
inline constexpr bool kCanRunAsAnotherUser = true;
// How --help begins: a short help (the manual is man's).
inline constexpr const char* kHelpBegins = "Usage: jpeg-to-pdf-cli -o OUTPUT.pdf";

}  // namespace clitest
