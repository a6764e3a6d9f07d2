// Texts between the program's UTF-8 and the UTF-16 of every Win32 call.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// text as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring Utf16(std::string_view text);

// text as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view text);

}  // namespace cli
