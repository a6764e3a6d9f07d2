// SPDX-License-Identifier: MIT
// Listing a folder on POSIX systems: readdir, and stat for links and for
// file systems that do not say an entry's kind.
#include "folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/owned.h"

namespace cli {
namespace {

// Whether the entry is a folder, or a link to one.
bool IsFolder(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return stat(PathInFolder(folder, entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

platform::TResult<std::vector<TFolderEntry>> ReadFolderEntries(const std::string& folder) {
  const platform::posix::TOwnedFolderListing listing(opendir(folder.c_str()));
  if (!listing.IsOpen()) return platform::LastSystemFailure();
  std::vector<TFolderEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing.Get());
    if (entry == nullptr) {
      if (errno == 0) return entries;
      return platform::LastSystemFailure();
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({name, IsFolder(folder, *entry), name.starts_with('.')});
  }
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace cli
