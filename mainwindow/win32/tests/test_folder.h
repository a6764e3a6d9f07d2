// SPDX-License-Identifier: MIT
// A folder of its own for each test, removed afterwards.
#pragma once

#include <windows.h>

#include <filesystem>

// Takes a unique temporary name for a directory and deletes the whole tree on destruction; with
// copying barred, no two objects remove one folder.
class TTestFolder {
 public:
  TTestFolder() {
    wchar_t name[MAX_PATH];
    GetTempFileNameW(std::filesystem::temp_directory_path().c_str(), L"w32", 0, name);
    // The call above created an empty file, which would block a directory of that name.
    DeleteFileW(name);
    path_ = name;
    std::filesystem::create_directories(path_);
  }
  ~TTestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
