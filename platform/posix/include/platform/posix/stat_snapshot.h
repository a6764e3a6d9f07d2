// SPDX-License-Identifier: MIT
// What stat tells about a file, in the types shared by every system.
#pragma once

#include <sys/stat.h>

#include "platform/file_identity.h"
#include "platform/file_kind.h"

namespace platform::posix {

// The snapshot of what stat or fstat answered.
TFileSnapshot SnapshotOf(const struct stat& st);

// The kind of file a stat mode names, when it is not a regular file.
TFileKind FileKindOf(mode_t mode);

}  // namespace platform::posix
