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

// What another program managed to do to a file: add to it, rename it, and
// then delete it.
struct TChangesByOthers {
  bool Wrote = false;
  bool Renamed = false;
  bool Deleted = false;
};

// Tries each of those on the file at path, as another program would, through
// openings of its own.
TChangesByOthers ChangeAsAnotherProgram(const std::string& path);

}  // namespace platformtest
