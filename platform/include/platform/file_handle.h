// SPDX-License-Identifier: MIT
// The system's handle of an open file, in a type every system shares.
#pragma once

#include <cstdint>

namespace platform {

// An open file of the system: a file descriptor on POSIX systems, a HANDLE on
// Windows, each held in an integer wide enough for both. kNoFile stands for
// none (-1 is neither a valid descriptor nor a valid HANDLE).
using TFileHandle = std::intptr_t;
constexpr TFileHandle kNoFile = -1;

}  // namespace platform
