// SPDX-License-Identifier: MIT
// Listing the JPEG files of folders.
#include "folder_images.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>

#include "natural_order.h"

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

bool IsJpegName(std::string_view name) {
  for (std::string_view extension : {".jpg", ".jpeg"}) {
    if (name.size() > extension.size() &&
        std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                   [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); })) {
      return true;
    }
  }
  return false;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

using TFolderId = std::pair<dev_t, ino_t>;

// One walk through a folder and, when asked, those below it.
class TFolderWalk {
 public:
  TFolderWalk(bool recursive, std::vector<std::string>& images, std::vector<TFolderProblem>& problems)
      : recursive_(recursive), images_(images), problems_(problems) {}

  void Enter(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return Problem(folder, errno);
    if (!entered_.insert({st.st_dev, st.st_ino}).second) return;  // a link back to a folder walked
    std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
    if (!ReadEntries(folder, entries)) return;
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return NaturalLess(a.first, b.first); });
    for (const auto& [name, isFolder] : entries) {
      const std::string path = Joined(folder, name);
      if (isFolder) Enter(path);
      else images_.push_back(path);
    }
  }

 private:
  // The visible JPEG files of folder, and its visible folders when recursive.
  bool ReadEntries(const std::string& folder, std::vector<std::pair<std::string, bool>>& entries) {
    TFolderListing listing(folder);
    if (listing.Get() == nullptr) {
      Problem(folder, errno);
      return false;
    }
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(listing.Get());
      if (entry == nullptr) {
        const int error = errno;
        if (error != 0) Problem(folder, error);
        return error == 0;
      }
      const std::string name = entry->d_name;
      if (name.starts_with('.')) continue;  // hidden, and "." and ".."
      const bool folderEntry = IsFolder(folder, *entry);
      if (folderEntry ? recursive_ : IsJpegName(name)) entries.emplace_back(name, folderEntry);
    }
  }

  // Whether the entry is a folder, or a link to one.
  static bool IsFolder(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat st {};
    return stat(Joined(folder, entry.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  void Problem(const std::string& folder, int error) { problems_.push_back({folder, std::strerror(error)}); }

  bool recursive_;
  std::vector<std::string>& images_;
  std::vector<TFolderProblem>& problems_;
  std::set<TFolderId> entered_;
};

}  // namespace

void ListFolderImages(const std::string& folder, bool recursive, std::vector<std::string>& images,
                      std::vector<TFolderProblem>& problems) {
  TFolderWalk(recursive, images, problems).Enter(folder);
}

}  // namespace cli
