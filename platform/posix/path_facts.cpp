// SPDX-License-Identifier: MIT
// Path facts on POSIX systems: stat, which follows links, gives the device
// and inode numbers, the kind of file and the modification time.
#include "platform/path_facts.h"

#include <sys/stat.h>
#include <time.h>

#include "platform/posix/stat_snapshot.h"

namespace platform {

TResult<TPathFacts> ReadPathFacts(const std::string& path, TIdentityAsked) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return LastSystemFailure();
  TPathFacts facts;
  facts.Snapshot = posix::SnapshotOf(st);
  facts.IsFolder = S_ISDIR(st.st_mode);
  struct tm local {};
  if (localtime_r(&st.st_mtime, &local) != nullptr) {
    facts.Modified =
        TLocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }
  return facts;
}

}  // namespace platform
