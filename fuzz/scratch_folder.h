// SPDX-License-Identifier: MIT
// A folder under the system's temporary folder for the files of one fuzzing
// process, removed with its contents when the process ends normally.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/temp_folder.h"

class TScratchFolder {
 public:
  std::string operator/(const std::string& name) const { return folder_ / name; }
  // Replaces the file name with exactly these bytes; answers its path.
  std::string Write(const std::string& name, const uint8_t* data, size_t size) const;
  // The whole file, or nothing when it cannot be read.
  static bool Read(const std::string& path, std::string& bytes);
  // Names in the folder, sorted.
  std::vector<std::string> Names() const { return folder_.Names(); }
  // Removes everything in the folder, keeping the folder.
  void Clear() const;

 private:
  testsupport::TTempDir folder_{"jpeg-to-pdf-fuzz-"};
};
