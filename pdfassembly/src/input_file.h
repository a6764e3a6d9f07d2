// SPDX-License-Identifier: MIT
// Opening image files for reading: only regular files, never anything that could block.
// The types here are the same on every system; each system's file calls live in
// a room of their own (posix/, win32/), chosen when the library is built.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "pdfassembly/file_handle.h"

namespace pdfassembly {

// Which file a path names, whatever its spelling: hard and symbolic links to one
// file share it. POSIX: the device and inode numbers (IndexHigh 0). Windows:
// the volume's serial number and the 128-bit file id.
struct TFileIdentity {
  uint64_t Volume = 0;
  uint64_t Index = 0;
  uint64_t IndexHigh = 0;
  bool operator==(const TFileIdentity&) const = default;
};

// What a file was when it was looked at: which file, how long, and when its
// contents (Modified) or anything about it (Changed) last changed, in the
// system's units (nanoseconds on POSIX systems, 100 ns on Windows). Any
// write to the file, and any swap of the name, shows here.
struct TFileSnapshot {
  TFileIdentity Identity;
  uint64_t Size = 0;
  int64_t Modified = 0;
  int64_t Changed = 0;
  bool operator==(const TFileSnapshot&) const = default;
};

// Whether two snapshots are of one file. An overlay mount shows one file under
// two devices, with the same inode number, size and modification time; those
// count as the same file too, since writing one may overwrite the other.
bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b);

// What a path names when it is not a regular file.
enum class TFileKind { Regular, Folder, Fifo, Pipe, CharacterDevice, BlockDevice, Socket, Device, Other };

// Why a path could not be opened as a regular file: the system's error code of
// the failing call (an errno value on POSIX systems, a Win32 error code on
// Windows); or Kind, when the path names something other than a regular file;
// or Swapped, when the path named another file by the time it was opened than
// when it was looked at.
struct TOpenFailure {
  int Error = 0;
  TFileKind Kind = TFileKind::Regular;
  bool Swapped = false;
};

// An open file of the system, closed when its owner goes away. Moving hands
// the file over; the moved-from owner holds none.
class TOwnedFile {
 public:
  TOwnedFile() = default;
  explicit TOwnedFile(TFileHandle handle) : handle_(handle) {}
  TOwnedFile(TOwnedFile&& other) noexcept : handle_(std::exchange(other.handle_, kNoFile)) {}
  TOwnedFile& operator=(TOwnedFile&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, kNoFile);
    }
    return *this;
  }
  TOwnedFile(const TOwnedFile&) = delete;
  TOwnedFile& operator=(const TOwnedFile&) = delete;
  ~TOwnedFile() { Close(); }

  TFileHandle Get() const { return handle_; }
  bool IsOpen() const { return handle_ != kNoFile; }
  // Closes the file now; answers 0, or the system's error code of a failed
  // close (the file is released either way).
  int Close();

 private:
  TFileHandle handle_ = kNoFile;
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

  TFileHandle Descriptor() const { return file_.Get(); }
  uint64_t Size() const { return snapshot_.Size; }
  // The file as it was when it was opened.
  const TFileSnapshot& Snapshot() const { return snapshot_; }
  // The file as it is now; nothing when it cannot be looked at.
  std::optional<TFileSnapshot> SnapshotNow() const;

 private:
  explicit TInputFile(TOwnedFile file) : file_(std::move(file)) {}
  friend struct TInputFileRoom;  // the system's own part of opening

  TOwnedFile file_;
  TFileSnapshot snapshot_;
};

// Which checked inputs a run holds open from their check to their copy, and
// copies from that very opening: one opening per image, and the file copied is
// surely the one checked, whatever has become of its name since. The others
// are closed after their check, and their copy opens the path again and must
// find the file unchanged. On POSIX systems a run keeps as many as the
// process's limit of open files leaves room for, besides a reserve for
// everything else the process opens (a list of 100,000 images would reach a
// limit of 1,024 soon); on Windows, where handles are plentiful and an open
// input is kept from being changed (through the opening's sharing mode), all.
class TKeptInputs {
 public:
  // The share of a run starting now, under the limit that holds now.
  static TKeptInputs ForRun();
  // Whether file, just opened for its check, may stay open until its copy.
  bool MayKeep(const TInputFile& file) const;

 private:
  explicit TKeptInputs(uint64_t below) : below_(below) {}
  uint64_t below_;  // POSIX: descriptors below this number may stay open
};

// Reads up to size bytes at offset; answers how many were read, or -1 on error,
// with the system's error code in errno. Reads less than size only at the end
// of the file.
ssize_t ReadFully(TFileHandle file, void* buffer, size_t size, uint64_t offset);

// Writes size bytes at the file's current position; answers 0, or the
// system's error code of the write that failed.
int WriteFully(TFileHandle file, const char* data, size_t size);

// The position of the first byte at or after position that may hold data
// other than a hole of a sparse file: position itself where the system cannot
// tell. Nothing when only a hole follows, to the end of the file.
std::optional<uint64_t> NextDataAt(TFileHandle file, uint64_t position);

// The error code a commit answers when a stop was asked for before the
// document took its place; no system error has this value.
constexpr int kStoppedError = -1;
// The error code a guarded commit answers when the file at the destination is
// no longer the one checked, or no longer starts as it did; the destination
// keeps that file.
constexpr int kChangedError = -2;

}  // namespace pdfassembly
