// SPDX-License-Identifier: MIT
// What every system's regular file does alike.
#include "platform/regular_file.h"

#include "platform/file_io.h"

namespace platform {

TResult<size_t> TRegularFile::ReadAt(uint64_t offset, void* buffer, size_t size) const {
  return platform::ReadAt(Handle(), offset, buffer, size);
}

TFailure ReplacedWhileOpening() {
  return Failure(TFailureKind::Replaced, "replaced by another file while it was being opened");
}

}  // namespace platform
