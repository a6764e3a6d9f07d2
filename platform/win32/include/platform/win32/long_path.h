// SPDX-License-Identifier: MIT
// Paths as the Win32 calls take them: UTF-16, absolute, in the \\?\ form that
// lifts the 260-character limit.
#pragma once

#include <string>

#include "platform/result.h"

namespace platform::win32 {

// Where a path leads, for the file calls.
struct TLongPath {
  std::wstring Path;    // absolute, \\?\ or \\?\UNC\ form; a device as the system names it (\\.\COM1)
  bool Device = false;  // a device rather than a file: CON, NUL, aux.jpg, \\.\COM1, \\.\C:
};

// The absolute \\?\ form of path (UTF-8), resolved against the current folder
// now. Trailing dots and blanks of names fall away as Windows drops them; a
// path already in \\?\ form is taken literally; \\.\C:\folder\photo.jpg is a
// file like any other, in \\?\ form too. Fails when path is empty, is not
// UTF-8 or cannot be made absolute.
[[nodiscard]] TResult<TLongPath> LongPath(const std::string& path);

// The NT form (\??\...) of a \\?\ path, as the file-information calls take names.
std::wstring NativePath(const std::wstring& longPath);

}  // namespace platform::win32
