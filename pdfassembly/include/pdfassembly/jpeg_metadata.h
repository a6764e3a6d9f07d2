// SPDX-License-Identifier: MIT
// What a JPEG file says about itself beyond its frame: its resolution and the
// time its photo was taken. Read only from the marker segments before the
// frame header; no image data is decoded.
#pragma once

#include <string>

#include "pdfassembly/page_placement.h"

namespace pdfassembly {

// The resolution the file states: the JFIF density when it is in dots per inch
// or centimetre, else the EXIF XResolution and YResolution (in the unit of
// ResolutionUnit, inches when it is missing); either only when both its values
// are plausible (TImageDensity::Known); unknown (0) otherwise, or when the file
// cannot be read.
TImageDensity ReadJpegDensity(const std::string& path);

// The EXIF DateTimeOriginal ("2024:07:01 18:30:05"), or empty when the file has
// none, says it is unknown (blanks, colons and zeros only) or cannot be read.
std::string ReadJpegDateTaken(const std::string& path);

}  // namespace pdfassembly
