// SPDX-License-Identifier: MIT
// A temporary folder of a test's own, for the files it makes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder whose name starts with
// prefix (each system's folder of this library makes it its own way).
fs::path MakeTempFolder(const std::string& prefix);

// A fresh folder under the system's temporary folder, removed with its
// contents; its name starts with prefix.
class TTempDir {
 public:
  explicit TTempDir(const std::string& prefix = "jpeg-to-pdf-test-");
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const fs::path& Path() const { return path_; }
  // The path of name inside the folder, as the program's text.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Names in the folder, sorted: shows anything a conversion left behind.
  std::vector<std::string> Names() const;

 private:
  fs::path path_;
};

// Names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder);

}  // namespace testsupport
