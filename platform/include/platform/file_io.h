// SPDX-License-Identifier: MIT
// Reading and writing an open file of the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/file_handle.h"
#include "platform/result.h"

namespace platform {

// Reads up to size bytes at offset, however many reads it takes; answers how
// many were read, fewer than size only at the end of the file. On POSIX
// systems the file's position stays where it was; on Windows it moves past
// what was read, as a synchronous handle's does (no caller reads on from it).
[[nodiscard]] TResult<size_t> ReadAt(TFileHandle file, uint64_t offset, void* buffer, size_t size);

// Writes all size bytes at the file's current position, however many writes
// it takes.
[[nodiscard]] TResult<void> WriteAll(TFileHandle file, const char* data, size_t size);

// The position of the first byte at or after position that may hold data
// other than a hole of a sparse file: position itself where the system cannot
// tell. Nothing when only a hole follows, to the end of the file.
std::optional<uint64_t> NextDataAt(TFileHandle file, uint64_t position);

}  // namespace platform
