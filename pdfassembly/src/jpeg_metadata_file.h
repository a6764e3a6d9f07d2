// SPDX-License-Identifier: MIT
// The resolution reading over a file that is already open.
#pragma once

#include "input_file.h"
#include "pdfassembly/page_placement.h"

namespace pdfassembly {

// As ReadJpegDensity (pdfassembly/jpeg_metadata.h), for an open file.
TImageDensity ReadJpegDensity(const TInputFile& file);

}  // namespace pdfassembly
