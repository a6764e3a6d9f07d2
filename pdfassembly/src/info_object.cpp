// SPDX-License-Identifier: MIT
// The information dictionary's object.
#include "info_object.h"

#include <string>
#include <utility>

#include "pdf_text_string.h"

namespace pdfassembly {

bool WriteInfoObject(TOutputStream& stream, const TObjectNumbers& numbers, const TDocumentInfo& info) {
  std::string text = std::to_string(numbers.Info()) + " 0 obj\n<<\n";
  const std::pair<const char*, const std::string*> entries[] = {{"/Title ", &info.Title},
                                                                {"/Author ", &info.Author},
                                                                {"/Subject ", &info.Subject},
                                                                {"/Keywords ", &info.Keywords},
                                                                {"/Producer ", &info.Producer}};
  for (const auto& [key, value] : entries) {
    if (!value->empty()) text += key + PdfTextString(*value) + "\n";
  }
  if (!info.CreationDate.empty()) text += "/CreationDate " + PdfTextString(info.CreationDate) + "\n";
  text += ">>\nendobj\n";
  return WriteText(stream, text);
}

}  // namespace pdfassembly
