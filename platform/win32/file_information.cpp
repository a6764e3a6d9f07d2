// SPDX-License-Identifier: MIT
// What Windows tells about an open file.
#include "platform/win32/file_information.h"

#include <winternl.h>

#include <cstring>

namespace platform::win32 {
namespace {

uint64_t Join(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

// The file's 64-bit index, from a call that asks nothing of its volume
// (kernel32 has none: each of its ways asks the volume's serial number too).
TResult<uint64_t> FileIndexOf(HANDLE handle) {
  IO_STATUS_BLOCK status{};
  LARGE_INTEGER index{};
  const NTSTATUS asked = NtQueryInformationFile(handle, &status, &index, sizeof index, FileInternalInformation);
  if (asked < 0) return SystemFailure(static_cast<int>(RtlNtStatusToDosError(asked)));
  return static_cast<uint64_t>(index.QuadPart);
}

// The exact identity: the 128-bit id, which names one file on volumes (ReFS)
// whose 64-bit index may not, or the index where the id cannot be had. Only
// one of the two is asked, since each asks the volume for its serial number.
TResult<TFileIdentity::TExact> ExactIdentityOf(HANDLE handle) {
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId);
    std::memcpy(halves, &id.FileId, sizeof halves);
    return TFileIdentity::TExact{id.VolumeSerialNumber, halves[0], halves[1]};
  }
  BY_HANDLE_FILE_INFORMATION numbers{};
  if (!GetFileInformationByHandle(handle, &numbers)) return LastSystemFailure();
  return TFileIdentity::TExact{numbers.dwVolumeSerialNumber, Join(numbers.nFileIndexHigh, numbers.nFileIndexLow), 0};
}

}  // namespace

TResult<TFileInformation> InformationOf(HANDLE handle, TIdentityAsked asked) {
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return LastSystemFailure();
  FILE_STANDARD_INFO standard{};
  if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
    return LastSystemFailure();
  }

  TFileInformation info;
  info.Folder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.ReadOnly = (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  TFileSnapshot& snapshot = info.Snapshot;
  snapshot.Size = static_cast<uint64_t>(standard.EndOfFile.QuadPart);
  snapshot.Modified = basic.LastWriteTime.QuadPart;
  snapshot.Changed = basic.ChangeTime.QuadPart;
  const TResult<uint64_t> index = FileIndexOf(handle);
  if (!index) return index.Failure();
  snapshot.Identity.Index = *index;
  if (asked == TIdentityAsked::Exact) {
    const TResult<TFileIdentity::TExact> exact = ExactIdentityOf(handle);
    if (!exact) return exact.Failure();
    snapshot.Identity.Exact = *exact;
  }
  return info;
}

}  // namespace platform::win32
