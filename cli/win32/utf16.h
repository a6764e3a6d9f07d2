// Texts between the program's UTF-8 and the UTF-16 of every Win32 call.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// text as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring Utf16(std::string_view text);

// text as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view text);

// text as UTF-8, except that a lone surrogate is written as the three bytes it
// would take were it a character (ED A0 80 to ED BF BF), which no UTF-8 reader
// takes: an argument UTF-16 cannot hold as text stays recognisably invalid
// instead of quietly becoming U+FFFD.
std::string Utf8KeepingLoneSurrogates(std::wstring_view text);

}  // namespace cli
