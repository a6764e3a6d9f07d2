// SPDX-License-Identifier: MIT
// Path facts on Windows, asked of an open handle. The identity is the
// volume's serial number and the file's id, which covers every spelling of a
// name (case, 8.3 short names, hard links, \\?\ and UNC forms, links and
// junctions followed). The C library's stat gives no inode number here
// (st_ino is always 0), so it cannot tell files apart, nor end a walk that a
// junction leads round in a loop.
#include "platform/path_facts.h"

#include "platform/file_kind.h"

#include "platform/win32/file_information.h"
#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"

namespace platform {
namespace {

// The modification time as the clock showed it where the program runs, by
// the time zone's rules for that date (daylight saving time or not). The
// zone's rules of the year itself would need SystemTimeToTzSpecificLocalTimeEx,
// which Wine lacks.
std::optional<TLocalTime> LocalTimeOf(int64_t modified) {
  FILETIME time{};
  time.dwLowDateTime = static_cast<DWORD>(modified);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(modified) >> 32);
  SYSTEMTIME universal{}, local{};
  if (!FileTimeToSystemTime(&time, &universal) || !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return std::nullopt;
  }
  return TLocalTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

}  // namespace

TResult<TPathFacts> ReadPathFacts(const std::string& path, TIdentityAsked asked) {
  const TResult<win32::TLongPath> where = win32::LongPath(path);
  if (!where) return where.Failure();
  // Opening a device may act on it (a pipe's server sees a client come): it
  // is never opened.
  if (where->Device) return NotRegularFile(TFileKind::Device);
  // No access asked, every kind of sharing allowed: only the attributes are
  // read, and nobody else's use of the file is disturbed. A folder opens too.
  const win32::TOwnedHandle file(CreateFileW(where->Path.c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsOpen()) return LastSystemFailure();
  const TResult<win32::TFileInformation> info = win32::InformationOf(file.Get(), asked);
  if (!info) return info.Failure();
  TPathFacts facts;
  facts.Snapshot = info->Snapshot;
  facts.IsFolder = info->Folder;
  facts.Modified = LocalTimeOf(info->Snapshot.Modified);
  return facts;
}

}  // namespace platform
