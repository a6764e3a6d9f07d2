// SPDX-License-Identifier: MIT
// Paths as the Win32 calls take them: UTF-16, absolute, in the \\?\ form.
#include "wide_path.h"

#include <windows.h>

namespace pdfassembly {
namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

// Whether a name after \\.\ goes on into a file system's folders: a drive
// (C:\...), a volume by its GUID (Volume{...}\...) or a share (UNC\...).
// What else follows \\.\ is a device: PhysicalDrive0, COM1, pipe\..., a bare
// volume C: (the disk itself, not its root folder).
bool IsFileSystemName(const std::wstring& name) {
  const bool drive =
      name.size() >= 3 && (name[0] | 0x20) >= L'a' && (name[0] | 0x20) <= L'z' && name[1] == L':' && name[2] == L'\\';
  const bool volume = _wcsnicmp(name.c_str(), L"Volume{", 7) == 0 && name.find(L"}\\") != std::wstring::npos;
  const bool share = _wcsnicmp(name.c_str(), L"UNC\\", 4) == 0 && name.size() > 4;
  return drive || volume || share;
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
  if (StartsWith(full, L"\\\\.\\")) {
    // \\.\C:\folder\photo.jpg is an ordinary file, as \\?\C:\... is.
    const std::wstring name = full.substr(4);
    answer.Device = !IsFileSystemName(name);
    answer.Path = answer.Device ? full : L"\\\\?\\" + name;
  } else if (StartsWith(full, L"\\\\?\\")) {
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
