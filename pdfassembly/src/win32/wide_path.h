// SPDX-License-Identifier: MIT
// Paths as the Win32 calls take them: UTF-16, absolute, in the \\?\ form that
// lifts the 260-character limit.
#pragma once

#include <optional>
#include <string>

namespace pdfassembly {

// The UTF-16 of a UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::wstring> Widen(const std::string& utf8);
// The UTF-8 of a UTF-16 text (unpaired surrogates become U+FFFD).
std::string Narrow(const std::wstring& wide);

// Where a path leads, for the file calls.
struct TWidePath {
  std::wstring Path;    // absolute, \\?\ or \\?\UNC\ form
  bool Device = false;  // a device rather than a file: CON, NUL, aux.jpg, \\.\COM1, \\.\C:
  int Error = 0;        // the Win32 error code when the path could not be made absolute
};

// The absolute \\?\ form of path, resolved against the current folder now.
// Trailing dots and blanks of names fall away as Windows drops them; a path
// already in \\?\ form is taken literally; \\.\C:\folder\photo.jpg is a file
// like any other, in \\?\ form too.
TWidePath LongPath(const std::string& path);

// The NT form (\??\...) of a \\?\ path, as the file-information calls take names.
std::wstring NativePath(const std::wstring& longPath);

}  // namespace pdfassembly
