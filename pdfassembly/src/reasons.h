// SPDX-License-Identifier: MIT
// The words a person reads for why an image could not be used.
#pragma once

#include <string>

#include "jpeg_probe_file.h"

namespace pdfassembly {

// Why the header search refused a file, e.g. "not a JPEG file" or
// "1 colour component (greyscale) where 3 or 4 are needed".
std::string ProbeReason(const TJpegHeader& outcome);

}  // namespace pdfassembly
