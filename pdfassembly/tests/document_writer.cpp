// SPDX-License-Identifier: MIT
// Writes the document for the listed images: the same library built for each
// system writes it, so that the documents can be compared byte for byte.
//   pdfassembly_document_writer OUTPUT IMAGE...
// Exits with 0 when the document was written, 1 otherwise.
#include <iostream>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pdfassembly_document_writer OUTPUT IMAGE...\n";
    return 2;
  }
  const std::vector<std::string> images(argv + 2, argv + argc);
  const pdfassembly::TConvertReport report = pdfassembly::ConvertJpegsToPdfReporting(images, argv[1]);
  if (report.Result == pdfassembly::crSuccess) return 0;
  std::cerr << "result " << report.Result << ": " << report.OutputReason << "\n";
  return 1;
}
