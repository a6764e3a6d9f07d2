// The one entry point of the PDF assembly: turns a list of JPEG files into one PDF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pdfassembly {

// The outcome of a conversion: one of the constants below, or, when 0 or more,
// the position in the list of the first path that is not a usable JPEG file.
using TConvertResult = int32_t;

// No output path, or the output cannot be created or must not be written
// (a folder, a file the user may not write, or one of the listed images).
constexpr TConvertResult crBadOutput = -1;
// The document was written completely and put in place.
constexpr TConvertResult crSuccess = -2;
// Writing failed; the output path holds what it held before.
constexpr TConvertResult crWriteFailed = -3;

// Checks every path, then writes one page per image into a new document and puts
// it at outputPath in one step, replacing any file there. On every answer other
// than crSuccess the output path is left exactly as it was.
TConvertResult ConvertJpegsToPdf(const std::vector<std::string>& paths,
                                 const std::string& outputPath);

}  // namespace pdfassembly
