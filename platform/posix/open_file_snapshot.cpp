// SPDX-License-Identifier: MIT
// What an open file is on POSIX systems, as fstat tells it.
#include "platform/open_file_snapshot.h"

#include <sys/stat.h>

#include "platform/posix/stat_snapshot.h"

namespace platform {

TResult<std::optional<TFileSnapshot>> RegularFileSnapshot(TFileHandle file) {
  struct stat st {};
  if (fstat(static_cast<int>(file), &st) != 0) return LastSystemFailure();
  if (!S_ISREG(st.st_mode)) return std::optional<TFileSnapshot>();
  return std::optional<TFileSnapshot>(posix::SnapshotOf(st));
}

}  // namespace platform
