// Opening image files for reading: only regular files, never anything that could block.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "file_descriptor.h"

namespace pdfassembly {

// Which file a path names, whatever its spelling: hard and symbolic links to one
// file share it.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// What a file was when it was looked at: which file, how long, and when its
// contents (Modified) or anything about it (Changed) last changed, in
// nanoseconds. Any write to the file, and any swap of the name, shows here.
struct TFileSnapshot {
  TFileIdentity Identity;
  uint64_t Size = 0;
  int64_t Modified = 0;
  int64_t Changed = 0;
  bool operator==(const TFileSnapshot&) const = default;
};

// The snapshot of what stat or fstat answered.
TFileSnapshot SnapshotOf(const struct stat& st);

// Whether two snapshots are of one file. An overlay mount shows one file under
// two devices, with the same inode number, size and modification time; those
// count as the same file too, since writing one may overwrite the other.
bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b);

// Why a path could not be opened as a regular file: the errno of the failing
// call; or Type, when the path names something other than a regular file
// (S_IFDIR, S_IFIFO, ...); or Swapped, when the path named another file by the
// time it was opened than when it was looked at.
struct TOpenFailure {
  int Error = 0;
  mode_t Type = 0;
  bool Swapped = false;
};

// An open regular file, closed when the object goes away.
class TInputFile {
 public:
  // Opens path for reading when it names a regular file (symbolic links
  // followed); folders, FIFOs, sockets and devices answer nothing, and so does
  // anything that cannot be opened. failure, when given, learns why.
  static std::optional<TInputFile> Open(const std::string& path, TOpenFailure* failure = nullptr);
  // Opens again a path that Open accepted a moment ago, with one system call
  // fewer: the look before opening is left out (see the definition for why
  // that is safe). Answers nothing unless the file is still a regular file.
  static std::optional<TInputFile> Reopen(const std::string& path, TOpenFailure* failure = nullptr);

  int Descriptor() const { return fd_.Get(); }
  uint64_t Size() const { return snapshot_.Size; }
  // The file as it was when it was opened.
  const TFileSnapshot& Snapshot() const { return snapshot_; }
  // The file as it is now; nothing when it cannot be looked at.
  std::optional<TFileSnapshot> SnapshotNow() const;

 private:
  // Wraps an open descriptor; answers nothing, closing it, unless it holds a
  // regular file (and, when expected is given, that very file).
  static std::optional<TInputFile> Adopt(int fd, const TFileIdentity* expected,
                                         TOpenFailure* failure);

  explicit TInputFile(TFileDescriptor fd) : fd_(std::move(fd)) {}

  TFileDescriptor fd_;
  TFileSnapshot snapshot_;
};

// Reads up to size bytes at offset; answers how many were read, or -1 on error.
// Reads less than size only at the end of the file.
ssize_t ReadFully(int fd, void* buffer, size_t size, uint64_t offset);

}  // namespace pdfassembly
