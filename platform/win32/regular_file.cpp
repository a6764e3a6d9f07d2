// SPDX-License-Identifier: MIT
// Opening regular files for reading on Windows: only files on a disk, each held
// so that nobody may write, rename or delete it while it is open, unless it is
// open for a look only.
#include "platform/regular_file.h"

#include "platform/file_kind.h"
#include "platform/win32/file_information.h"
#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"

namespace platform {
namespace {

// The snapshot of the open file, when it is a file on a disk rather than a
// console, a printer port, a pipe or a folder.
TResult<TFileSnapshot> RegularFileAt(HANDLE handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: break;
    case FILE_TYPE_PIPE: return NotRegularFile(TFileKind::Pipe);
    case FILE_TYPE_CHAR: return NotRegularFile(TFileKind::CharacterDevice);
    default: return NotRegularFile(TFileKind::Device);
  }
  // The index alone: a run looks at every photo, and the exact identity is
  // asked only where two indexes agree (SameFile).
  const TResult<win32::TFileInformation> info = win32::InformationOf(handle, TIdentityAsked::IndexOnly);
  if (!info) return info.Failure();
  if (info->Folder) return NotRegularFile(TFileKind::Folder);
  return info->Snapshot;
}

// Held, the file shares read access only: nobody may write, rename or delete
// it, so it stays as it was checked. Open for a look only, it shares
// everything.
DWORD SharingOf(TOpenMode mode) {
  return mode == TOpenMode::LookOnly ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
}

}  // namespace

TResult<TRegularFile> TRegularFile::Open(const std::string& path, TOpenMode mode) {
  if (path.empty()) return SystemFailure(ERROR_FILE_NOT_FOUND);
  const TResult<win32::TLongPath> where = win32::LongPath(path);
  if (!where) return where.Failure();
  // Opening a device may act on it: it is never opened.
  if (where->Device) return NotRegularFile(TFileKind::Device);
  // A folder is named as such, not as a refused opening.
  const DWORD attributes = GetFileAttributesW(where->Path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastSystemFailure();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NotRegularFile(TFileKind::Folder);
  TOwnedFile file(win32::FileHandleOf(CreateFileW(where->Path.c_str(), GENERIC_READ, SharingOf(mode), nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file.IsOpen()) return LastSystemFailure();
  const TResult<TFileSnapshot> snapshot = RegularFileAt(win32::NativeHandle(file.Get()));
  if (!snapshot) return snapshot.Failure();
  return TRegularFile(std::move(file), *snapshot);
}

// A file is held from its check to its copy, so this opening happens only
// where a caller opens a path again on its own; it is an opening like any.
TResult<TRegularFile> TRegularFile::Reopen(const std::string& path) { return Open(path); }

TResult<TFileSnapshot> TRegularFile::SnapshotNow() const {
  const TResult<win32::TFileInformation> info =
      win32::InformationOf(win32::NativeHandle(Handle()), TIdentityAsked::IndexOnly);
  if (!info) return info.Failure();
  return info->Snapshot;
}

TResult<TFileIdentity> TRegularFile::ExactIdentity() const {
  const TResult<win32::TFileInformation> info = win32::InformationOf(win32::NativeHandle(Handle()));
  if (!info) return info.Failure();
  return info->Snapshot.Identity;
}

}  // namespace platform
