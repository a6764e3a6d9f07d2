// SPDX-License-Identifier: MIT
// What Windows tells about an open file.
#include "platform/win32/file_information.h"

#include <cstring>

namespace platform::win32 {
namespace {

uint64_t Join(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

}  // namespace

TResult<TFileInformation> InformationOf(HANDLE handle) {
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
  // The 128-bit id names one file on volumes (ReFS) whose 64-bit index may
  // not; the index serves where the id cannot be had. Only one of the two is
  // asked: each asks the volume for its serial number, which under Wine is a
  // round trip to its mount manager (most of the cost of looking at a file).
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId);
    std::memcpy(halves, &id.FileId, sizeof halves);
    snapshot.Identity = {id.VolumeSerialNumber, halves[0], halves[1]};
  } else {
    BY_HANDLE_FILE_INFORMATION numbers{};
    if (!GetFileInformationByHandle(handle, &numbers)) return LastSystemFailure();
    snapshot.Identity = {numbers.dwVolumeSerialNumber, Join(numbers.nFileIndexHigh, numbers.nFileIndexLow), 0};
  }
  return info;
}

}  // namespace platform::win32
