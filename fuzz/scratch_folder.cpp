// SPDX-License-Identifier: MIT
// A folder for the files of one fuzzing process.
#include "scratch_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "fuzz_check.h"

namespace fs = std::filesystem;

// A new folder of a random name: create_directory makes it only where no
// file of that name exists, so it belongs to this process alone.
TScratchFolder::TScratchFolder() {
  std::random_device device;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const fs::path folder = fs::temp_directory_path() / ("jpeg-to-pdf-fuzz-" + std::to_string(device()));
    std::error_code error;
    if (fs::create_directory(folder, error)) path_ = folder.string();
  }
  FUZZ_CHECK(!path_.empty(), "cannot make a scratch folder");
}

TScratchFolder::~TScratchFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TScratchFolder::Write(const std::string& name, const uint8_t* data, size_t size) const {
  const std::string path = *this / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  FUZZ_CHECK(out.good(), "cannot write %s", path.c_str());
  return path;
}

bool TScratchFolder::Read(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::vector<std::string> TScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void TScratchFolder::Clear() const {
  for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
}
