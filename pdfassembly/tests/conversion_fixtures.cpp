// SPDX-License-Identifier: MIT
// The library tests' own fixtures.
#include "conversion_fixtures.h"

#include "pdfassembly/convert.h"

namespace pdfassemblytest {

std::string Outcome(const pdfassembly::TConvertReport& report) {
  return std::to_string(report.Result) + " " + report.OutputReason;
}

}  // namespace pdfassemblytest
