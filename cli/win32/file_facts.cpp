// SPDX-License-Identifier: MIT
// File facts on Windows, asked of an open handle. The identity is the
// volume's serial number and the file's id, which covers every spelling of a
// name (case, 8.3 short names, hard links, \\?\ and UNC forms, links and
// junctions followed). The C library's stat gives no inode number here
// (st_ino is always 0), so it cannot tell files apart, nor end a walk that a
// junction leads round in a loop.
#include "file_facts.h"

#include <windows.h>

#include <cstring>

#include "system_files.h"
#include "system_reason.h"

namespace cli {
namespace {

// The modification time as the clock showed it where the program runs, by
// the time zone's rules for that date (daylight saving time or not). The
// zone's rules of the year itself would need SystemTimeToTzSpecificLocalTimeEx,
// which Wine lacks.
std::optional<TLocalTime> LocalTimeOf(const FILETIME& modified) {
  SYSTEMTIME universal{}, local{};
  if (!FileTimeToSystemTime(&modified, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return std::nullopt;
  }
  return TLocalTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

// The identity of the open file: its 128-bit id, or the 64-bit index on file
// systems (and older systems) without one. Only one of the two is asked: each
// asks the volume for its serial number, which under Wine is a round trip to
// its mount manager.
std::optional<TFileIdentity> IdentityOf(HANDLE file) {
  TFileIdentity identity;
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
    identity.Parts[0] = id.VolumeSerialNumber;
    std::memcpy(&identity.Parts[1], id.FileId.Identifier, sizeof id.FileId.Identifier);
    return identity;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  identity.Parts[0] = info.dwVolumeSerialNumber;
  identity.Parts[1] = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return identity;
}

}  // namespace

std::optional<TFileFacts> ReadFileFacts(const std::string& path, std::string& reason) {
  // No access asked, every kind of sharing allowed: only the attributes are
  // read, and nobody else's use of the file is disturbed. A folder opens too.
  const TOwnedHandle file(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  FILE_BASIC_INFO basic{};
  if (!file.IsOpen() || !GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic)) {
    reason = SystemReason(GetLastError());
    return std::nullopt;
  }
  const std::optional<TFileIdentity> identity = IdentityOf(file.Get());
  if (!identity) {
    reason = SystemReason(GetLastError());
    return std::nullopt;
  }
  TFileFacts facts;
  facts.Identity = *identity;
  facts.IsFolder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  FILETIME modified{};
  modified.dwLowDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart);
  modified.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart) >> 32);
  facts.Modified = LocalTimeOf(modified);
  return facts;
}

}  // namespace cli
