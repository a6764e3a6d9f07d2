// SPDX-License-Identifier: MIT
// The outline's objects, in the document's layout.
#pragma once

#include <cstdint>
#include <vector>

#include "pdf_layout.h"
#include "pdfassembly/outline.h"

namespace pdfassembly {

// Writes the outline's root and items (numbers.HasOutline() must be set),
// adding each object's offset to offsets; every item opens its page fitted
// to the window, and every item holding others is open.
bool WriteOutlineObjects(TOutputStream& stream, const TObjectNumbers& numbers, const TOutline& outline,
                         std::vector<uint64_t>& offsets);

}  // namespace pdfassembly
