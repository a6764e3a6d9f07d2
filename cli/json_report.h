// SPDX-License-Identifier: MIT
// The run's report as one JSON object, for scripts (--json).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// One photo or folder that cannot be used.
struct TUnusableEntry {
  std::string File;                // as messages show it
  std::optional<size_t> Position;  // its place in the list, from 1; none for a folder
  std::string Reason;
};

struct TRunReport {
  std::string Output;  // as named by -o ("-" for standard output)
  bool DryRun = false;
  bool Written = false;  // the document is in place (never in a dry run)
  // The document's, when it was written or a dry run found it could be.
  size_t Pages = 0;
  uint64_t Bytes = 0;
  std::vector<TUnusableEntry> Unusable;
  std::string OutputReason;  // why the output failed; empty when it did not
  int ExitStatus = 0;
};

// {"output":…,"dry_run":…,"written":…,"pages":…,"bytes":…,"unusable":[{"file":…,
// "position":…,"reason":…}],"output_error":…|null,"exit_status":…} and a line
// feed. Texts that are not UTF-8 have U+FFFD for each stray byte.
std::string JsonReport(const TRunReport& report);

}  // namespace cli
