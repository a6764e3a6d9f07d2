// SPDX-License-Identifier: MIT
// The information dictionary's object, in the document's layout.
#pragma once

#include "pdf_layout.h"
#include "pdfassembly/document_info.h"

namespace pdfassembly {

// Writes the information dictionary (numbers.HasInfo must be set).
bool WriteInfoObject(TOutputStream& stream, const TObjectNumbers& numbers, const TDocumentInfo& info);

}  // namespace pdfassembly
