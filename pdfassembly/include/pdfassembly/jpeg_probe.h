// SPDX-License-Identifier: MIT
// Reads the beginning of a JPEG file to learn whether it can become a page image,
// and if so its pixel size and colour model. No image data is decoded.
#pragma once

#include <cstdint>
#include <string>

namespace pdfassembly {

// Returns value with its two bytes exchanged.
uint16_t SwapWord(uint16_t value);

// Searches the file's marker segments for its frame header. Answers true for a
// baseline (SOF0) or progressive (SOF2) frame with three or four components, and
// fills the outputs. Answers false for anything else (missing file, not a regular
// file, not a JPEG, greyscale, no accepted frame header, file ends early); then
// Width and Height may have been overwritten and IsCmyk is unchanged.
[[nodiscard]] bool ReadJpegInfo(const std::string& path, int32_t& Width, int32_t& Height, bool& IsCmyk);

// The EXIF orientation (1 to 8) the header of the file at path gives, as the
// document's page will show it; 1 when there is none or the file cannot be read.
int32_t ReadJpegOrientation(const std::string& path);

// The same search over bytes already in memory, for callers that hold a header.
[[nodiscard]] bool ReadJpegInfoFromBytes(const uint8_t* data, size_t size, int32_t& Width, int32_t& Height,
                                         bool& IsCmyk);

}  // namespace pdfassembly
