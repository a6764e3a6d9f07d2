// SPDX-License-Identifier: MIT
// A text as the document's strings hold it: a literal or UTF-16BE in hexadecimal.
#pragma once

#include <string>

namespace pdfassembly {

// text as a PDF text string: a literal string "(...)" when it is printable
// ASCII, with "(", ")" and "\" escaped; otherwise a hexadecimal string of its
// UTF-16BE code units after the byte order mark FE FF. Bytes that are not
// UTF-8 count as U+FFFD.
std::string PdfTextString(const std::string& text);

}  // namespace pdfassembly
