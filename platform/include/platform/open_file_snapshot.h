// SPDX-License-Identifier: MIT
// What an open file given from outside is, when it is a regular file: a
// stream the program was handed may be a pipe, a terminal or a file.
#pragma once

#include <optional>

#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/result.h"

namespace platform {

// The snapshot of the open file when it is a regular file (on Windows a file
// on a disk that is not a folder); nothing when it is anything else: a pipe,
// a terminal, a device. Fails when the system cannot tell. Each system's
// backend defines it.
[[nodiscard]] TResult<std::optional<TFileSnapshot>> RegularFileSnapshot(TFileHandle file);

}  // namespace platform
