// SPDX-License-Identifier: MIT
// What a JPEG file says about itself beyond its frame: its resolution and the
// time its photo was taken, as the JPEG reader finds them in the marker
// segments before the frame header when asked; no image data is decoded.
#pragma once

#include <string>
#include <vector>

#include "pdfassembly/jpeg_header.h"
#include "pdfassembly/page_placement.h"

namespace pdfassembly {

// The resolution a header states, from what ReadJpegHeader read for
// TReadRequest::Resolution: the JFIF density, else the EXIF resolution;
// either only when both its values are plausible (TImageDensity::Known);
// unknown (0) otherwise. A resolution stated outside the plausible ones is
// passed over as if absent, and ignored learns of it in words when given.
TImageDensity ChooseDensity(const TJpegHeader& header, std::vector<std::string>* ignored = nullptr);

// The resolution the file at path states, as ChooseDensity takes it; unknown
// (0) when the file cannot be read.
TImageDensity ReadJpegDensity(const std::string& path);

// The EXIF DateTimeOriginal ("2024:07:01 18:30:05"), or empty when the file has
// none, says it is unknown (blanks, colons, zeros and NULs only) or cannot be
// read.
std::string ReadJpegDateTaken(const std::string& path);

}  // namespace pdfassembly
