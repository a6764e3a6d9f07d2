// SPDX-License-Identifier: MIT
// Reads again, once an image is in the document, the end-of-image marker its
// check found, so that a photo changed since, under the run, is caught.
#pragma once

#include <cstdint>

#include "platform/regular_file.h"
#include "platform/result.h"

namespace pdfassembly {

// Whether the bytes FF D9 still end at position end of file, read from the
// file itself (two bytes). Fails as the read fails.
[[nodiscard]] platform::TResult<bool> EndMarkerStillAt(const platform::TRegularFile& file, uint64_t end);

}  // namespace pdfassembly
