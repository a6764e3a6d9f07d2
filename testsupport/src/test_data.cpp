// SPDX-License-Identifier: MIT
// The JPEG files written by other encoders that the tests read.
#include "testsupport/test_data.h"

namespace testsupport {

std::string TestData(const std::string& name) { return std::string(TESTDATA_DIR) + "/" + name; }

}  // namespace testsupport
