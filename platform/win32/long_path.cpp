// SPDX-License-Identifier: MIT
// Paths as the Win32 calls take them: UTF-16, absolute, in the \\?\ form.
#include "platform/win32/long_path.h"

#include <windows.h>

#include "platform/win32/utf16.h"

namespace platform::win32 {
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

// GetFullPathNameW resolves against the current folder, drops trailing dots
// and blanks, turns / into \ and names a device (CON, aux.jpg) as \\.\CON.
TResult<std::wstring> FullPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full;
  while (size > 0) {
    full.assign(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length < size) {
      full.resize(length);
      break;
    }
    size = length;  // the current folder changed meanwhile
  }
  if (size == 0 || full.empty()) {
    const DWORD error = GetLastError();
    return SystemFailure(error != 0 ? static_cast<int>(error) : ERROR_INVALID_NAME);
  }
  return full;
}

}  // namespace

TResult<TLongPath> LongPath(const std::string& path) {
  TResult<std::wstring> wide = ToUtf16(path);
  if (!wide) return wide.Failure();
  if (wide->empty()) return SystemFailure(ERROR_PATH_NOT_FOUND);
  // Already literal: taken as it stands, as Windows does.
  if (StartsWith(*wide, L"\\\\?\\")) return TLongPath{std::move(*wide)};
  TResult<std::wstring> full = FullPath(*wide);
  if (!full) return full.Failure();
  TLongPath answer;
  if (StartsWith(*full, L"\\\\.\\")) {
    // \\.\C:\folder\photo.jpg is an ordinary file, as \\?\C:\... is.
    const std::wstring name = full->substr(4);
    answer.Device = !IsFileSystemName(name);
    answer.Path = answer.Device ? *full : L"\\\\?\\" + name;
  } else if (StartsWith(*full, L"\\\\?\\")) {
    answer.Path = *full;
  } else if (StartsWith(*full, L"\\\\")) {
    answer.Path = L"\\\\?\\UNC\\" + full->substr(2);
  } else {
    answer.Path = L"\\\\?\\" + *full;
  }
  return answer;
}

std::wstring NativePath(const std::wstring& longPath) {
  if (StartsWith(longPath, L"\\\\?\\")) return L"\\??\\" + longPath.substr(4);
  return longPath;
}

}  // namespace platform::win32
