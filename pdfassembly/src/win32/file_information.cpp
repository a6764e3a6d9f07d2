// SPDX-License-Identifier: MIT
// What Windows tells about an open file.
#include "file_information.h"

#include <windows.h>

#include <cstring>

namespace pdfassembly {
namespace {

uint64_t Join(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

}  // namespace

std::optional<TFileInformation> InformationOf(TFileHandle file) {
  HANDLE handle = reinterpret_cast<HANDLE>(file);
  BY_HANDLE_FILE_INFORMATION basic{};
  if (!GetFileInformationByHandle(handle, &basic)) return std::nullopt;
  FILE_BASIC_INFO times{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) return std::nullopt;

  TFileInformation info;
  info.Folder = (basic.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  info.ReadOnly = (basic.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  TFileSnapshot& snapshot = info.Snapshot;
  snapshot.Size = Join(basic.nFileSizeHigh, basic.nFileSizeLow);
  snapshot.Modified = times.LastWriteTime.QuadPart;
  snapshot.Changed = times.ChangeTime.QuadPart;
  // The 128-bit id names one file on volumes (ReFS) whose 64-bit index may
  // not; the index serves where the id cannot be had.
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
    uint64_t halves[2];
    static_assert(sizeof halves == sizeof id.FileId);
    std::memcpy(halves, &id.FileId, sizeof halves);
    snapshot.Identity = {id.VolumeSerialNumber, halves[0], halves[1]};
  } else {
    snapshot.Identity = {basic.dwVolumeSerialNumber, Join(basic.nFileIndexHigh, basic.nFileIndexLow), 0};
  }
  return info;
}

}  // namespace pdfassembly
