// SPDX-License-Identifier: MIT
// The resolution reading over a file that is already open.
#pragma once

#include <string>
#include <vector>

#include "input_file.h"
#include "pdfassembly/page_placement.h"

namespace pdfassembly {

// As ReadJpegDensity (pdfassembly/jpeg_metadata.h), for an open file; a
// resolution the file states outside the plausible ones is ignored, and
// ignored learns of it in words when given.
TImageDensity ReadJpegDensity(const TInputFile& file, std::vector<std::string>* ignored = nullptr);

}  // namespace pdfassembly
