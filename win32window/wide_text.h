// SPDX-License-Identifier: MIT
// Texts between the program's UTF-8 and the Win32 calls' UTF-16.
#pragma once

#include <string>

namespace win32window {

// The UTF-16 of a UTF-8 text.
std::wstring WideText(const std::string& utf8);
// The UTF-8 of a UTF-16 text.
std::string Utf8Text(const std::wstring& wide);

}  // namespace win32window
