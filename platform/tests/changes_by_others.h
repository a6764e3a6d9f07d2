// SPDX-License-Identifier: MIT
// What another program can do to a file the platform layer holds open.
#pragma once

#include <string>

namespace platformtest {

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
