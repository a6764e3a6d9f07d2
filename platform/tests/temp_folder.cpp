// SPDX-License-Identifier: MIT
// A temporary folder for a test's files.
#include "temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace platformtest {

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = fs::temp_directory_path() / ("platform-test-" + std::to_string(device()));
    // An existing folder yields false and another random name is tried; any other error throws at
    // once.
    if (fs::create_directory(path_)) return;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor, which would
  // end the test program.
  fs::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TChangesByOthers ChangeAsAnotherProgram(const std::string& path) {
  TChangesByOthers done;
  {
    // Closed by the block's end, since on Windows this handle could itself block the rename below.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // The flush makes a failed write show in good() instead of staying buffered.
    done.Wrote = out.is_open() && (out << "more").flush().good();
  }
  const std::string renamed = path + ".renamed";
  std::error_code error;
  fs::rename(path, renamed, error);
  done.Renamed = !error;
  // Deletes under whichever name the file now has; remove resets error, so a failed rename doesn't
  // count here.
  done.Deleted = fs::remove(done.Renamed ? renamed : path, error) && !error;
  return done;
}

}  // namespace platformtest
