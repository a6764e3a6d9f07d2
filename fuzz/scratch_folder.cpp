// SPDX-License-Identifier: MIT
// A folder for the files of one fuzzing process.
#include "scratch_folder.h"

#include <exception>
#include <filesystem>

#include "testsupport/files.h"

// A failed write throws, which ends the process as a broken check does.
std::string TScratchFolder::Write(const std::string& name, const uint8_t* data, size_t size) const {
  const std::string path = *this / name;
  testsupport::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  return path;
}

bool TScratchFolder::Read(const std::string& path, std::string& bytes) {
  try {
    bytes = testsupport::ReadFile(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TScratchFolder::Clear() const {
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
    std::filesystem::remove_all(entry.path());
  }
}
