// SPDX-License-Identifier: MIT
// What stat tells about a file, in the types shared by every system.
#include "platform/posix/stat_snapshot.h"

#include <cstdint>

namespace platform::posix {
namespace {

// Widened before multiplying, so that the product is worked out in 64 bits: 2 s and 5 ns give
// 2'000'000'005.
int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

}  // namespace

TFileSnapshot SnapshotOf(const struct stat& st) {
  const uint64_t inode = static_cast<uint64_t>(st.st_ino);
  // The exact identity is set every time, so CompareFiles never answers Unknown for two of these.
  return {{inode, TFileIdentity::TExact{static_cast<uint64_t>(st.st_dev), inode, 0}},
          static_cast<uint64_t>(st.st_size),
          Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

// Regular files and symbolic links fall to Other; pipes answer Fifo, sharing its type bits.
TFileKind FileKindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR: return TFileKind::Folder;
    case S_IFIFO: return TFileKind::Fifo;
    case S_IFCHR: return TFileKind::CharacterDevice;
    case S_IFBLK: return TFileKind::BlockDevice;
    case S_IFSOCK: return TFileKind::Socket;
    default: return TFileKind::Other;
  }
}

}  // namespace platform::posix
