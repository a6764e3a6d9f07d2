// SPDX-License-Identifier: MIT
// An open file as the JPEG reader's bytes, read the way a conversion reads it.
#pragma once

#include <memory>

#include "pdfassembly/byte_source.h"
#include "platform/regular_file.h"

namespace pdfassembly {

// file as the reader's bytes, owning it: read a block at a time from its first
// block on (the reader's many small reads of a header cost one system call),
// the holes of a sparse file jumped over unread. It reads up to the size the
// file had when it was opened; a read past that, or one the file has shrunk
// below, fails.
[[nodiscard]] std::unique_ptr<TByteSource> FileSource(platform::TRegularFile file);

}  // namespace pdfassembly
