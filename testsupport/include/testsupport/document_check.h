// SPDX-License-Identifier: MIT
// Reads a produced document back from disk and checks its structure without
// trusting the writer: every cross-reference offset lands on its object's first
// line, and every image object holds its JPEG file byte for byte. Reads in
// pieces, so documents of any size can be checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One page the document should hold, as the probe saw its file.
struct TExpectedImage {
  std::string Path;
  int32_t Width = 0;
  int32_t Height = 0;
  bool IsCmyk = false;
  // The bytes of the colour profile the page should carry; empty for none.
  std::string Profile = {};
};

// An empty text when the document at pdfPath holds exactly these images, in
// order, and their distinct colour profiles once each, in order of first use,
// with a sound cross-reference section; otherwise what is wrong.
std::string CheckDocument(const std::string& pdfPath, const std::vector<TExpectedImage>& images);

}  // namespace testsupport
