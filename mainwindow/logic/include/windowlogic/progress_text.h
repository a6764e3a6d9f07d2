// SPDX-License-Identifier: MIT
// What the progress dialog of a long conversion says, the same in either window.
#pragma once

#include <string>

#include "pdfassembly/convert.h"

namespace windowlogic {

// "37 / 100 sehife, 112.4 MB / 301.2 MB": pages and bytes written of the
// whole; the bytes only once the document's size is known.
std::string ProgressText(const pdfassembly::TConvertProgress& progress);

// The whole of ProgressPermille: the progress bar counts this many steps.
inline constexpr int kProgressSteps = 1000;

// How much of the document is written, in thousandths (0 to kProgressSteps);
// 0 while its size is unknown.
int ProgressPermille(const pdfassembly::TConvertProgress& progress);

// "999 bytes", "1.5 kB", "112.4 MB": a number of bytes in decimal units, one
// decimal from a thousand on.
std::string DataSize(uint64_t bytes);

}  // namespace windowlogic
