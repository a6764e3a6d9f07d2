// SPDX-License-Identifier: MIT
// SOURCE_DATE_EPOCH: the time a reproducible build asks to be taken for now.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/result.h"

namespace cli {

inline constexpr const char* kSourceDateVariable = "SOURCE_DATE_EPOCH";

// Reads the variable: seconds since 1970-01-01 00:00:00 UTC, or nothing when
// it is unset or empty. Only a plain decimal integer (digits alone, no sign,
// no blanks) from 0 to 253402300799 (9999-12-31 23:59:59, the last time a PDF
// date can hold) is a time; anything else fails (Refused) with the reason.
[[nodiscard]] platform::TResult<std::optional<int64_t>> ReadSourceDate();

}  // namespace cli
