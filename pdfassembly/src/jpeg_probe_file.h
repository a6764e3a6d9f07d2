// The header search over a file that is already open.
#pragma once

#include "input_file.h"
#include "pdfassembly/jpeg_probe.h"

namespace pdfassembly {

// Runs the header search over an open file; fills info only on true.
bool ProbeJpegFile(const TInputFile& file, TJpegInfo& info);

}  // namespace pdfassembly
