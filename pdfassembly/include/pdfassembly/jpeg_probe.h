// Reads the beginning of a JPEG file to learn whether it can become a page image,
// and if so its pixel size and colour model. No image data is decoded.
#pragma once

#include <cstdint>
#include <string>

namespace pdfassembly {

// What the probe learns of one JPEG file.
struct TJpegInfo {
  bool IsCmyk = false;  // true for four colour components, false for three
  int32_t Width = 0;    // pixels per line, 0 to 65535
  int32_t Height = 0;   // number of lines, 0 to 65535
};

// Returns value with its two bytes exchanged.
uint16_t SwapWord(uint16_t value);

// Searches the file's marker segments for its frame header. Answers true for a
// baseline (SOF0) or progressive (SOF2) frame with three or four components, and
// fills the outputs. Answers false for anything else (missing file, not a regular
// file, not a JPEG, greyscale, no accepted frame header, file ends early); then
// Width and Height may have been overwritten and IsCmyk is unchanged.
bool ReadJpegInfo(const std::string& path, int32_t& Width, int32_t& Height, bool& IsCmyk);

// The same search over bytes already in memory, for callers that hold a header.
bool ReadJpegInfoFromBytes(const uint8_t* data, size_t size, int32_t& Width, int32_t& Height,
                           bool& IsCmyk);

}  // namespace pdfassembly
