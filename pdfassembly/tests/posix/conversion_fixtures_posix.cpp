// SPDX-License-Identifier: MIT
// The library tests' own fixtures that need POSIX systems' processes and limits.
#include "conversion_fixtures.h"
#include "pdfassembly/convert.h"
#include "testsupport/posix/child_process.h"

namespace pdfassemblytest {

int ConvertWithDiskFullAt(uint64_t limit, const std::vector<std::string>& paths, const std::string& output) {
  return testsupport::RunWithDiskFullAt(limit, [&] { return pdfassembly::ConvertJpegsToPdf(paths, output); });
}

}  // namespace pdfassemblytest
