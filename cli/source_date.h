// SPDX-License-Identifier: MIT
// SOURCE_DATE_EPOCH: the time a reproducible build asks to be taken for now.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cli {

inline constexpr const char* kSourceDateVariable = "SOURCE_DATE_EPOCH";

// What the variable says.
struct TSourceDate {
  // Seconds since 1970-01-01 00:00:00 UTC; nothing when the variable is unset
  // or empty.
  std::optional<int64_t> Seconds;
  // Why its value cannot be taken, when it cannot; empty otherwise.
  std::string Problem;
};

// Reads the variable: only a plain decimal integer (digits alone, no sign,
// no blanks) from 0 to 253402300799 (9999-12-31 23:59:59, the last time a PDF
// date can hold) is a time.
TSourceDate ReadSourceDate();

}  // namespace cli
