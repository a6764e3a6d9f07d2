// SPDX-License-Identifier: MIT
// Listing a folder on POSIX systems: readdir, and stat for links and for
// file systems that do not say an entry's kind.
#include "folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace cli {
namespace {

// Owns an open folder listing.
class TFolderListing {
 public:
  explicit TFolderListing(const std::string& path) : dir_(opendir(path.c_str())) {}
  ~TFolderListing() {
    if (dir_ != nullptr) closedir(dir_);
  }
  TFolderListing(const TFolderListing&) = delete;
  TFolderListing& operator=(const TFolderListing&) = delete;
  DIR* Get() const { return dir_; }

 private:
  DIR* dir_;
};

// Whether the entry is a folder, or a link to one.
bool IsFolder(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return stat(PathInFolder(folder, entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ReadFolderEntries(const std::string& folder, std::vector<TFolderEntry>& entries, std::string& reason) {
  TFolderListing listing(folder);
  if (listing.Get() == nullptr) {
    reason = std::strerror(errno);
    return false;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing.Get());
    if (entry == nullptr) {
      if (errno == 0) return true;
      reason = std::strerror(errno);
      return false;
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
