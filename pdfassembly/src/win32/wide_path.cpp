// SPDX-License-Identifier: MIT
// Paths as the Win32 calls take them: UTF-16, absolute, in the \\?\ form.
#include "wide_path.h"

#include <windows.h>

namespace pdfassembly {
namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::optional<std::wstring> Widen(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

TWidePath LongPath(const std::string& path) {
  TWidePath answer;
  std::optional<std::wstring> wide = Widen(path);
  if (!wide) {
    answer.Error = ERROR_NO_UNICODE_TRANSLATION;
    return answer;
  }
  if (wide->empty()) {
    answer.Error = ERROR_PATH_NOT_FOUND;
    return answer;
  }
  // Already literal: taken as it stands, as Windows does.
  if (StartsWith(*wide, L"\\\\?\\")) {
    answer.Path = *wide;
    return answer;
  }
  // GetFullPathNameW resolves against the current folder, drops trailing dots
  // and blanks, turns / into \ and names a device (CON, aux.jpg) as \\.\CON.
  DWORD size = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  std::wstring full;
  while (size > 0) {
    full.assign(size, L'\0');
    const DWORD length = GetFullPathNameW(wide->c_str(), size, full.data(), nullptr);
    if (length < size) {
      full.resize(length);
      break;
    }
    size = length;  // the current folder changed meanwhile
  }
  if (size == 0 || full.empty()) {
    answer.Error = static_cast<int>(GetLastError());
    if (answer.Error == 0) answer.Error = ERROR_INVALID_NAME;
    return answer;
  }
  if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\")) {
    answer.Device = StartsWith(full, L"\\\\.\\");
    answer.Path = full;
  } else if (StartsWith(full, L"\\\\")) {
    answer.Path = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    answer.Path = L"\\\\?\\" + full;
  }
  return answer;
}

std::wstring NativePath(const std::wstring& longPath) {
  if (StartsWith(longPath, L"\\\\?\\")) return L"\\??\\" + longPath.substr(4);
  return longPath;
}

}  // namespace pdfassembly
