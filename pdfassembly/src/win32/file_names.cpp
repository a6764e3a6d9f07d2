// SPDX-License-Identifier: MIT
// Giving an open file a name: renaming it, linking it under another name,
// marking it to be deleted (Windows).
#include "file_names.h"

#include <cstring>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"

// ntdll's call that sets what kernel32 cannot: a file's further name. Declared
// here with a plain number for the class, which the compiler's headers give
// as an enumeration too small for the newer classes.
struct TIoStatus {
  LONG_PTR Status;
  ULONG_PTR Information;
};
extern "C" __declspec(dllimport) LONG WINAPI
    NtSetInformationFile(HANDLE file, TIoStatus* status, void* info, ULONG size, ULONG kind);
extern "C" __declspec(dllimport) ULONG WINAPI RtlNtStatusToDosError(LONG status);

namespace pdfassembly {

using platform::TResult;
using platform::win32::NativePath;

namespace {

// FileRenameInfoEx (Windows 10 1607), which the compiler's headers declare
// only under a version test that can never hold.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
// The native classes of a link, and FileLinkInformationEx's flags (Windows 10
// 1809).
constexpr ULONG kFileLinkInformation = 11;
constexpr ULONG kFileLinkInformationEx = 72;
constexpr ULONG kLinkReplaceIfExists = 0x1;
constexpr ULONG kLinkPosixSemantics = 0x2;

// The layout FILE_RENAME_INFO and the native FILE_LINK_INFORMATION(_EX)
// share: a flag word (ReplaceIfExists in its first byte, for the classic
// classes), a root folder, and a name of FileNameLength bytes.
std::vector<unsigned char> NameInformation(const std::wstring& target, DWORD flags, bool classic) {
  const std::wstring name = NativePath(target);
  const size_t nameBytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  if (classic) {
    info->ReplaceIfExists = (flags & kLinkReplaceIfExists) != 0 ? TRUE : FALSE;
  } else {
    info->Flags = flags;
  }
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, name.data(), nameBytes);
  return buffer;
}

// Whether an error says the call or its flags are unknown here, rather than
// that it failed.
bool Unsupported(DWORD error) {
  return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ||
         error == ERROR_CALL_NOT_IMPLEMENTED;
}

// Sets the native information of class kind.
TResult<void> SetNative(HANDLE file, std::vector<unsigned char> info, ULONG kind) {
  TIoStatus status{};
  const LONG answer = NtSetInformationFile(file, &status, info.data(), static_cast<ULONG>(info.size()), kind);
  if (answer >= 0) return {};
  return platform::SystemFailure(static_cast<int>(RtlNtStatusToDosError(answer)));
}

// Whether the call failed only because it or its flags are unknown here.
bool FailedUnsupported(const TResult<void>& result) {
  return !result && Unsupported(static_cast<DWORD>(result.Failure().SystemCode));
}

}  // namespace

TResult<void> MarkForDeletion(HANDLE file, bool mark) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = mark ? TRUE : FALSE;
  if (SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition)) return {};
  return platform::LastSystemFailure();
}

TResult<void> RenameOver(HANDLE file, const std::wstring& target, bool replace) {
  const DWORD flags = replace ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS : 0;
  std::vector<unsigned char> info = NameInformation(target, flags, false);
  const DWORD size = static_cast<DWORD>(info.size());
  if (replace) {
    if (SetFileInformationByHandle(file, kFileRenameInfoEx, info.data(), size)) return {};
    // Before Windows 10 1607, and on volumes without them, no POSIX semantics.
    if (!Unsupported(GetLastError())) return platform::LastSystemFailure();
  }
  info = NameInformation(target, replace ? kLinkReplaceIfExists : 0, true);
  if (SetFileInformationByHandle(file, FileRenameInfo, info.data(), size)) return {};
  return platform::LastSystemFailure();
}

TResult<void> LinkOver(HANDLE file, const std::wstring& target, bool replace) {
  if (replace) {
    TResult<void> linked = SetNative(file, NameInformation(target, kLinkReplaceIfExists | kLinkPosixSemantics, false),
                                     kFileLinkInformationEx);
    // Before Windows 10 1809, on volumes without POSIX semantics, and under
    // Wine: the classic link.
    if (!FailedUnsupported(linked)) return linked;
  }
  return SetNative(file, NameInformation(target, replace ? kLinkReplaceIfExists : 0, true), kFileLinkInformation);
}

bool VolumeLinksFiles(const std::wstring& folder) {
  const platform::win32::TOwnedHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.IsOpen()) return false;
  DWORD flags = 0;
  wchar_t system[MAX_PATH + 1] = {};
  const BOOL known =
      GetVolumeInformationByHandleW(handle.Get(), nullptr, 0, nullptr, nullptr, &flags, system, MAX_PATH + 1);
  // NTFS has always linked files; Wine shows the host's folders as NTFS
  // without saying so in the flags.
  return known && ((flags & FILE_SUPPORTS_HARD_LINKS) != 0 || std::wcscmp(system, L"NTFS") == 0);
}

}  // namespace pdfassembly
