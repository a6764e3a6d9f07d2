// SPDX-License-Identifier: MIT
// The library tests' own fixtures: a conversion's outcome as one text, and a
// conversion whose disk fills up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pdfassembly {
struct TConvertReport;
}

namespace pdfassemblytest {

// The result and reason of a run, as one text, so that it can come back from
// a child process.
std::string Outcome(const pdfassembly::TConvertReport& report);
// A conversion run in a child process whose disk fills up at byte limit
// (POSIX systems only); answers its result.
int ConvertWithDiskFullAt(uint64_t limit, const std::vector<std::string>& paths, const std::string& output);

}  // namespace pdfassemblytest
