// SPDX-License-Identifier: MIT
// A temporary folder as Windows makes one.
#include <windows.h>

#include <random>
#include <stdexcept>

#include "testsupport/temp_folder.h"

namespace testsupport {

fs::path MakeTempFolder(const std::string& prefix) {
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = fs::temp_directory_path() / (prefix + std::to_string(device()));
    // Creating the folder is also the test for a free name, so two runs that draw the same number
    // cannot both get it.
    if (CreateDirectoryW(folder.wstring().c_str(), nullptr)) return folder;
    // Only a taken name is worth another number.
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace testsupport
