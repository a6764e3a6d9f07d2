// SPDX-License-Identifier: MIT
// A temporary folder as POSIX systems make one.
#include <stdlib.h>

#include <stdexcept>

#include "testsupport/temp_folder.h"

namespace testsupport {

fs::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace testsupport
