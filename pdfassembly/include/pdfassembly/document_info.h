// SPDX-License-Identifier: MIT
// The document's information dictionary: title, author and the like, as PDF
// readers show them in a document's properties.
#pragma once

#include <string>

namespace pdfassembly {

// Texts in UTF-8; an empty text is left out. When all are empty the document
// has no information dictionary at all, as the default document.
struct TDocumentInfo {
  std::string Title;
  std::string Author;
  std::string Subject;
  std::string Keywords;
  std::string Producer;
  // A PDF date as it is written, e.g. "D:20261215183000Z".
  std::string CreationDate;

  bool Empty() const {
    return Title.empty() && Author.empty() && Subject.empty() && Keywords.empty() && Producer.empty() &&
           CreationDate.empty();
  }
};

}  // namespace pdfassembly
