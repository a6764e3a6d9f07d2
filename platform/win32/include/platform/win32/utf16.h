// SPDX-License-Identifier: MIT
// Texts between the program's UTF-8 and the UTF-16 of every Win32 call.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::win32 {

// text as UTF-16; fails (ERROR_NO_UNICODE_TRANSLATION) when it is not valid UTF-8.
[[nodiscard]] TResult<std::wstring> ToUtf16(std::string_view text);

// text as UTF-8; fails (ERROR_NO_UNICODE_TRANSLATION) on a lone surrogate.
[[nodiscard]] TResult<std::string> ToUtf8(std::wstring_view text);

// The variants for text that need not be valid, each never failing:

// text as UTF-16 to be shown, every byte that is not UTF-8 shown as U+FFFD.
std::wstring Utf16ReplacingInvalid(std::string_view text);

// text as UTF-8, except that a lone surrogate is written as the three bytes it
// would take were it a character (ED A0 80 to ED BF BF), which no UTF-8 reader
// takes: a name or an argument UTF-16 cannot hold as text stays recognisably
// invalid instead of quietly becoming U+FFFD.
std::string Utf8KeepingLoneSurrogates(std::wstring_view text);

}  // namespace platform::win32
