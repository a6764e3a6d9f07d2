// SPDX-License-Identifier: MIT
// Naming the kinds of frame header this program does not embed.
#include "frame_kinds.h"

namespace pdfassembly {

// Looks the marker up in a fixed switch and hands back a string literal, so the caller can keep
// the pointer and must not free it. A nullptr only says the marker is not listed: 0xFFC0 and
// 0xFFC2 give it, but so does 0xFFC4, which starts no frame.
const char* UnacceptedFrameKind(uint16_t marker) {
  switch (marker) {
    case 0xFFC1: return "extended sequential (12-bit capable)";
    case 0xFFC3: return "lossless";
    case 0xFFC5: return "hierarchical (differential sequential)";
    case 0xFFC6: return "hierarchical (differential progressive)";
    case 0xFFC7: return "hierarchical (differential lossless)";
    case 0xFFC9: return "arithmetic-coded sequential";
    case 0xFFCA: return "arithmetic-coded progressive";
    case 0xFFCB: return "arithmetic-coded lossless";
    case 0xFFCD: return "hierarchical arithmetic-coded (differential sequential)";
    case 0xFFCE: return "hierarchical arithmetic-coded (differential progressive)";
    case 0xFFCF: return "hierarchical arithmetic-coded (differential lossless)";
    default: return nullptr;
  }
}

}  // namespace pdfassembly
