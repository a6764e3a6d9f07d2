// SPDX-License-Identifier: MIT
// A folder under the system's temporary folder for the files of one fuzzing
// process, removed with its contents when the process ends normally.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Replaces the file name with exactly these bytes; answers its path.
  std::string Write(const std::string& name, const uint8_t* data, size_t size) const;
  // The whole file, or nothing when it cannot be read.
  static bool Read(const std::string& path, std::string& bytes);
  // Names in the folder, sorted.
  std::vector<std::string> Names() const;
  // Removes everything in the folder, keeping the folder.
  void Clear() const;

 private:
  std::string path_;
};
