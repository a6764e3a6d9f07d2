// SPDX-License-Identifier: MIT
// A temporary folder of a test's own.
#include "testsupport/temp_folder.h"

#include <algorithm>

namespace testsupport {

TTempDir::TTempDir(const std::string& prefix) : path_(MakeTempFolder(prefix)) {}

TTempDir::~TTempDir() {
  std::error_code ignored;
  // Tests may leave read-only modes behind; make everything removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TTempDir::Names() const { return NamesIn(path_); }

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
