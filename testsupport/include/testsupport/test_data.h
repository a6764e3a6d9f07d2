// SPDX-License-Identifier: MIT
// The JPEG files written by other encoders that the tests read.
#pragma once

#include <string>

namespace testsupport {

// Path of a file in the folder of JPEGs written by other encoders
// (JPEG_TO_PDF_TESTDATA_DIR, the repository's testdata/ unless set otherwise).
std::string TestData(const std::string& name);

}  // namespace testsupport
