// SPDX-License-Identifier: MIT
// Opening a regular file for reading, without ever blocking: a FIFO, a device
// or a folder is refused before anything could wait on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/owned_file.h"
#include "platform/result.h"

namespace platform {

// What others may do with a file while it is open here. Windows keeps them
// to it; POSIX systems let others write, rename and delete any open file, so
// there both open alike.
enum class TOpenMode {
  // Others may read the file meanwhile, but not write, rename or delete it:
  // it stays as it was checked (the photos of a conversion).
  Hold,
  // Others may go on reading, writing, renaming and deleting it: a look at a
  // file (a preview) keeps nobody from saving or renaming it meanwhile.
  LookOnly,
};

// An open regular file, closed when the object goes away; what others may do
// with it meanwhile is the mode it was opened in.
class TRegularFile {
 public:
  // Opens path for reading when it names a regular file (symbolic links
  // followed). A folder, FIFO, socket or device fails NotRegular, without
  // being opened where opening could wait or act on it; a path that named
  // another file by the time it was opened than when it was looked at fails
  // Replaced; anything else that keeps it from being opened fails System.
  [[nodiscard]] static TResult<TRegularFile> Open(const std::string& path, TOpenMode mode = TOpenMode::Hold);
  // Opens again a path that Open accepted a moment ago, held as Open holds it,
  // with one system call fewer where the system allows it (see each backend
  // for why that is safe). Fails as Open does when the file is no longer a
  // regular file.
  [[nodiscard]] static TResult<TRegularFile> Reopen(const std::string& path);

  TFileHandle Handle() const { return file_.Get(); }
  uint64_t Size() const { return snapshot_.Size; }
  // The file as it was when it was opened. Its identity holds the index only
  // where the system tells the exact identity at a further cost (Windows).
  const TFileSnapshot& Snapshot() const { return snapshot_; }
  // The file's exact identity, asked now where Snapshot() lacks it.
  [[nodiscard]] TResult<TFileIdentity> ExactIdentity() const;
  // The file as it is now.
  [[nodiscard]] TResult<TFileSnapshot> SnapshotNow() const;
  // Reads up to size bytes at offset (see platform::ReadAt).
  [[nodiscard]] TResult<size_t> ReadAt(uint64_t offset, void* buffer, size_t size) const;

 private:
  TRegularFile(TOwnedFile file, const TFileSnapshot& snapshot) : file_(std::move(file)), snapshot_(snapshot) {}

  TOwnedFile file_;
  TFileSnapshot snapshot_;
};

// Whether file may be the one other saw (see SameFile for snapshots), its
// exact identity asked where the indexes alone cannot tell; a file whose
// identity cannot be asked may be the same.
[[nodiscard]] bool SameFile(const TRegularFile& file, const TFileSnapshot& other);

// The failure of an opening that found another file than the one looked at,
// or than the one checked before: a name swapped meanwhile.
[[nodiscard]] TFailure ReplacedWhileOpening();

}  // namespace platform
