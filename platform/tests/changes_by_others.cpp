// SPDX-License-Identifier: MIT
// What another program can do to a file the platform layer holds open.
#include "changes_by_others.h"

#include <filesystem>
#include <fstream>

namespace platformtest {

namespace fs = std::filesystem;

TChangesByOthers ChangeAsAnotherProgram(const std::string& path) {
  TChangesByOthers done;
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    done.Wrote = out.is_open() && (out << "more").flush().good();
  }
  const std::string renamed = path + ".renamed";
  std::error_code error;
  fs::rename(path, renamed, error);
  done.Renamed = !error;
  done.Deleted = fs::remove(done.Renamed ? renamed : path, error) && !error;
  return done;
}

}  // namespace platformtest
