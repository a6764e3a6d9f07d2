// SPDX-License-Identifier: MIT
// What stat tells about a file, in the types shared by every system.
#pragma once

#include <sys/stat.h>

#include "input_file.h"

namespace pdfassembly {

// The snapshot of what stat or fstat answered.
TFileSnapshot SnapshotOf(const struct stat& st);

// The kind of file a stat mode names.
TFileKind FileKindOf(mode_t mode);

}  // namespace pdfassembly
