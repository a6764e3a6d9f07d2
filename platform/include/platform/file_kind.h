// SPDX-License-Identifier: MIT
// What a path names when it is not a regular file.
#pragma once

#include "platform/result.h"

namespace platform {

enum class TFileKind { Folder, Fifo, Pipe, CharacterDevice, BlockDevice, Socket, Device, Other };

// The failure of opening, as a regular file, a path that names a file of
// kind: "not a regular file (folder)".
[[nodiscard]] TFailure NotRegularFile(TFileKind kind);

}  // namespace platform
