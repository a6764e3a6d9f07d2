// SPDX-License-Identifier: MIT
// The program's own texts (captions, messages, font names, the dialogs'
// filters) as the Win32 calls take them.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/utf16.h"

namespace win32window {

// text, one of the program's own and valid UTF-8 as written, in UTF-16 by the
// platform's strict conversion; empty were it ever not UTF-8, which the
// window's tests of its captions and messages would show.
inline std::wstring ProgramText(std::string_view text) {
  return platform::win32::ToUtf16(text).ValueOr(std::wstring());
}

}  // namespace win32window
