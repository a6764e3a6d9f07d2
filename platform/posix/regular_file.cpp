// SPDX-License-Identifier: MIT
// Opening regular files for reading on POSIX systems, never anything that
// could block.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/stat_snapshot.h"

namespace platform {
namespace {

// O_NONBLOCK keeps an open from waiting should the path name a FIFO after all.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The snapshot of the file open at fd, when it is a regular file (and, when
// expected is given, that very file).
TResult<TFileSnapshot> RegularFileAt(int fd, const TFileIdentity* expected) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return LastSystemFailure();
  if (!S_ISREG(st.st_mode)) return NotRegularFile(posix::FileKindOf(st.st_mode));
  const TFileSnapshot snapshot = posix::SnapshotOf(st);
  if (expected && !(snapshot.Identity == *expected)) {
    // Swapped between the look and the open.
    return ReplacedWhileOpening();
  }
  return snapshot;
}

}  // namespace

// Others may write, rename and delete a file open here whatever the mode.
TResult<TRegularFile> TRegularFile::Open(const std::string& path, TOpenMode) {
  if (path.empty()) return SystemFailure(ENOENT);
  // Look before opening: opening a FIFO would wait for a writer, and opening a
  // device may act on it.
  struct stat before {};
  if (stat(path.c_str(), &before) != 0) return LastSystemFailure();
  if (!S_ISREG(before.st_mode)) return NotRegularFile(posix::FileKindOf(before.st_mode));
  // fstat then confirms we hold the regular file we looked at, should the path
  // have been swapped since.
  const TFileIdentity looked = posix::SnapshotOf(before).Identity;
  TOwnedFile file(open(path.c_str(), kOpenFlags));
  if (!file.IsOpen()) return LastSystemFailure();
  const TResult<TFileSnapshot> snapshot = RegularFileAt(static_cast<int>(file.Get()), &looked);
  if (!snapshot) return snapshot.Failure();
  return TRegularFile(std::move(file), *snapshot);
}

// The look before opening guards the first opening of a path, which may name
// anything at all. A path reopened here was a regular file when Open accepted
// it moments ago; it can only have become something else by being swapped,
// and a swap can happen between a look and an open just as well, so the look
// would add a system call and no certainty. O_NONBLOCK and fstat keep the same
// guarantees as in Open: nothing blocks, and only a regular file is read.
TResult<TRegularFile> TRegularFile::Reopen(const std::string& path) {
  if (path.empty()) return SystemFailure(ENOENT);
  TOwnedFile file(open(path.c_str(), kOpenFlags));
  if (!file.IsOpen()) return LastSystemFailure();
  const TResult<TFileSnapshot> snapshot = RegularFileAt(static_cast<int>(file.Get()), nullptr);
  if (!snapshot) return snapshot.Failure();
  return TRegularFile(std::move(file), *snapshot);
}

TResult<TFileSnapshot> TRegularFile::SnapshotNow() const {
  struct stat st {};
  if (fstat(static_cast<int>(Handle()), &st) != 0) return LastSystemFailure();
  return posix::SnapshotOf(st);
}

// stat tells the device with the inode number: the snapshot has it already.
TResult<TFileIdentity> TRegularFile::ExactIdentity() const { return snapshot_.Identity; }

}  // namespace platform
