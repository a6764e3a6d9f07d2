// SPDX-License-Identifier: MIT
// A temporary folder for a test's files.
#pragma once

#include <filesystem>
#include <string>

namespace platformtest {

// A fresh folder under the system's temporary folder, removed with its contents.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  // The path of name inside the folder, as the program's UTF-8 text.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes bytes to a new file at path.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace platformtest
