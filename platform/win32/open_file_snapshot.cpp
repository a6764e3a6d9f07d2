// SPDX-License-Identifier: MIT
// What an open file is on Windows: a file on a disk, or anything else.
#include "platform/open_file_snapshot.h"

#include "platform/win32/file_information.h"
#include "platform/win32/handles.h"

namespace platform {

TResult<std::optional<TFileSnapshot>> RegularFileSnapshot(TFileHandle file) {
  const HANDLE handle = win32::NativeHandle(file);
  // A pipe, a console or a printer port: no file of a disk.
  if (GetFileType(handle) != FILE_TYPE_DISK) return std::optional<TFileSnapshot>();
  // The exact identity too: asked once a run, for a stream that may be one
  // of its photos.
  const TResult<win32::TFileInformation> info = win32::InformationOf(handle, TIdentityAsked::Exact);
  if (!info) return info.Failure();
  if (info->Folder) return std::optional<TFileSnapshot>();
  return std::optional<TFileSnapshot>(info->Snapshot);
}

}  // namespace platform
