// SPDX-License-Identifier: MIT
// Telling valid UTF-8 from bytes that only look like text.
#pragma once

#include <cstddef>
#include <string_view>

namespace cli {

// The length of the valid UTF-8 sequence text begins with, or 0 when it begins
// none (or text is empty): a stray continuation byte, an overlong form, a
// surrogate, a value past U+10FFFF, or a sequence cut short.
size_t Utf8SequenceLength(std::string_view text);

// Whether all of text is valid UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace cli
