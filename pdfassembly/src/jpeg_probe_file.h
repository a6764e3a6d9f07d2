// SPDX-License-Identifier: MIT
// The header search over a file that is already open, with the reason for
// every refusal.
#pragma once

#include "pdfassembly/jpeg_header.h"
#include "platform/regular_file.h"

namespace pdfassembly {

// Reads the header of an open file; fills info only when accepted. A
// conversion's check goes further than the probe: with imageData, an
// accepted frame must be followed by a whole scan header (else the verdict is
// CutBeforeImageData) and its image data must end with an end-of-image marker
// (else NoEndOfImage); imageData learns where the data begins and ends. With
// acceptGreyscale, an 8-bit frame of one component is accepted too. The
// outcome holds what metadata asks for besides.
[[nodiscard]] TJpegHeader ProbeJpegFile(const platform::TRegularFile& file, TJpegInfo& info,
                                        TImageData* imageData = nullptr, bool acceptGreyscale = false,
                                        const TReadRequest& metadata = {});

}  // namespace pdfassembly
