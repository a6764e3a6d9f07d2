// SPDX-License-Identifier: MIT
// Lets a test watch, and hold, this program's own openings of one file, and
// count the reads made through them: the library and the preview open files
// with open(2) and read them with read(2) or pread(2), which this program
// defines in front of the C library's.
#pragma once

#include <QByteArray>

#include <functional>

// Calls `hook` on every opening of the file named `path` (its exact bytes),
// on whichever thread opens it, until the guard is destroyed.
class TOpenHook {
 public:
  TOpenHook(QByteArray path, std::function<void()> hook);
  ~TOpenHook();
  TOpenHook(const TOpenHook&) = delete;
  TOpenHook& operator=(const TOpenHook&) = delete;

  // Calls of read(2) and pread(2) on a descriptor that an opening of the file
  // gave, while that descriptor was open, since the hook was set.
  static int Reads();
};
