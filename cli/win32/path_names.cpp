// SPDX-License-Identifier: MIT
// Paths on Windows: slashes and backslashes part them, and a folder named
// "." or ".." is named from its full path, worked out as cd works it out.
#include "path_names.h"

#include <windows.h>

#include "platform/win32/utf16.h"

namespace cli {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The last name of path, its trailing separators left out.
std::string LastName(std::string_view path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.remove_suffix(1);
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos || separator + 1 == path.size()) return std::string(path);
  return std::string(path.substr(separator + 1));
}

// path from the current folder, its "." and ".." worked out by name; empty
// when the system cannot say it.
std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

}  // namespace

std::string_view PathSeparators() { return "/\\"; }

std::string FolderName(const std::string& path) {
  const std::string last = LastName(path);
  if (last != "." && last != "..") return last;
  const platform::TResult<std::wstring> wide = platform::win32::ToUtf16(path);
  if (!wide) return last;
  const std::wstring full = FullPath(*wide);
  if (full.empty()) return last;
  const std::string name = LastName(platform::win32::Utf8KeepingLoneSurrogates(full));
  // A drive's root goes by its letter, as cd shows it: "C:\".
  return name.size() == 2 && name[1] == ':' ? name + "\\" : name;
}

}  // namespace cli
