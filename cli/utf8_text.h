// SPDX-License-Identifier: MIT
// Telling UTF-8 from other bytes in texts the program shows or reports.
#pragma once

#include <cstddef>
#include <string_view>

namespace cli {

// The length of the valid UTF-8 sequence text begins with, or 0 when it begins
// none: a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, or a sequence cut short. text must not be empty.
size_t Utf8SequenceLength(std::string_view text);

}  // namespace cli
