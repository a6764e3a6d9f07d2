// SPDX-License-Identifier: MIT
// The longest document there can be, for the layout and for the programs.
#pragma once

#include <cstdint>

namespace pdfassembly {

// The longest document there can be: the cross-reference table gives each
// offset in exactly ten digits. A run whose document would be longer fails
// (crWriteFailed, "document larger than 9,999,999,999 bytes").
inline constexpr uint64_t kLargestDocumentSize = 9'999'999'999;

}  // namespace pdfassembly
