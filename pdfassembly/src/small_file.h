// SPDX-License-Identifier: MIT
// How big a photo may be to count as small: read whole by its check's first
// read, and copied into the document by a single read.
#pragma once

#include <cstddef>

#include "platform/output_file.h"

namespace pdfassembly {

// A file up to this size is read whole by the check's first read (the check
// needs its last two bytes too, and one read of a few kilobytes more costs
// less than a second read), and copied into the document by one read, into
// the buffer with the texts around it. The run counts on both at once: a
// small photo opened again for its copy is read right after the opening
// found it unchanged, so that it needs no look once copied.
inline constexpr size_t kSmallFileSize = platform::kWholeAppendSize;

}  // namespace pdfassembly
