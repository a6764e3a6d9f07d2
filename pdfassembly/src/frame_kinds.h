// SPDX-License-Identifier: MIT
// The kinds of frame header this program does not embed.
#pragma once

#include <cstdint>

namespace pdfassembly {

// What the frame header with this marker stands for, when it is one of a kind
// this program does not embed (arithmetic-coded, lossless, hierarchical,
// extended sequential); nullptr for any other marker.
const char* UnacceptedFrameKind(uint16_t marker);

}  // namespace pdfassembly
