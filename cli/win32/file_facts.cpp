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
  if (!FileTimeToSystemTime(&modified, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return std::nullopt;
  }
  return TLocalTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

// The identity of the open file: its 128-bit id, or the 64-bit index on file
// systems (and older systems) without one.
TFileIdentity IdentityOf(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
  TFileIdentity identity;
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
    identity.Parts[0] = id.VolumeSerialNumber;
    std::memcpy(&identity.Parts[1], id.FileId.Identifier, sizeof id.FileId.Identifier);
  } else {
    identity.Parts[0] = info.dwVolumeSerialNumber;
    identity.Parts[1] = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  return identity;
}

}  // namespace

std::optional<TFileFacts> ReadFileFacts(const std::string& path, std::string& reason) {
  // No access asked, every kind of sharing allowed: only the attributes are
  // read, and nobody else's use of the file is disturbed. A folder opens too.
  const TOwnedHandle file(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.IsOpen() || !GetFileInformationByHandle(file.Get(), &info)) {
    reason = SystemReason(GetLastError());
    return std::nullopt;
  }
  TFileFacts facts;
  facts.Identity = IdentityOf(file.Get(), info);
  facts.IsFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.Modified = LocalTimeOf(info.ftLastWriteTime);
  return facts;
}

}  // namespace cli
