// SPDX-License-Identifier: MIT
// Reading SOURCE_DATE_EPOCH as the reproducible-builds convention defines it.
#include "source_date.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace cli {

platform::TResult<std::optional<int64_t>> ReadSourceDate() {
  constexpr int64_t kLastSecond = 253402300799;
  const char* value = std::getenv(kSourceDateVariable);
  if (value == nullptr || *value == '\0') return std::optional<int64_t>();
  const std::string_view text(value);
  int64_t seconds = 0;
  // std::from_chars stops at the first character it cannot use and accepts a leading minus, so by
  // itself it would take "12x" as 12 and "-5" as -5. This test covers the whole text, which also
  // makes a check for negative values needless.
  const bool digitsOnly = text.find_first_not_of("0123456789") == std::string_view::npos;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Digits too many for int64_t set ec and leave seconds at 0, which the limit alone would let
  // through; 253402300800 parses well and is stopped by the limit.
  if (!digitsOnly || parsed.ec != std::errc() || seconds > kLastSecond) {
    return platform::Failure(platform::TFailureKind::Refused,
                             std::string("'").append(text).append("' is not a whole number of seconds from 0 to ") +
                                 std::to_string(kLastSecond));
  }
  return std::optional<int64_t>(seconds);
}

}  // namespace cli
