// SPDX-License-Identifier: MIT
// What the program under test says and can do where it runs: here the
// Windows build under Wine, whose system texts are Wine's own (Windows words
// them differently, for example "The system cannot find the file specified").
#pragma once

#include <cstddef>

namespace clitest {

// The system's reasons for the failures the tables provoke.
inline constexpr const char* kNoSuchFile = "File not found";
inline constexpr const char* kNoSuchFolder = "Path not found";
// Control characters are not allowed in Windows names.
inline constexpr const char* kInvalidName = "Invalid name";
// A standard stream that is full (/dev/full under Wine) or closed.
inline constexpr const char* kNoSpace = "Disk full";
inline constexpr const char* kNoStream = "Invalid handle";
// A standard stream that is a pipe whose reader has gone.
inline constexpr const char* kBrokenPipe = "Pipe not connected";
// A document for standard output where the program has none: refused first.
inline constexpr const char* kNoOutputForTheDocument = "not open (the program was started without it)";
// An output or a list that is a folder.
inline constexpr const char* kIsAFolder = "a folder, not a file";
inline constexpr const char* kImageIsAFolder = "not a regular file (folder)";

// The longest path a list may give, counted in its unit.
inline constexpr size_t kLongestListedPath = 32767;
inline constexpr const char* kPathLengthUnit = "characters";

// Names are UTF-16: an argument that is not UTF-8 cannot name a file.
inline constexpr bool kNamesMayBeAnyBytes = false;
// No Windows name holds a newline.
inline constexpr bool kNamesMayHoldNewlines = false;
// Wine runs every program as the calling user, with POSIX permissions under
// it; Windows' access control cannot be tried here.
inline constexpr bool kCanRunAsAnotherUser = false;
// How --help begins: the whole manual, as Windows has no manual reader.
inline constexpr const char* kHelpBegins = "JPEG-TO-PDF-CLI(1)";

}  // namespace clitest
