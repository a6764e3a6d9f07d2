// SPDX-License-Identifier: MIT
// Which checked photos a run holds open from their check to their copy.
#pragma once

#include <cstdint>

#include "platform/regular_file.h"

namespace pdfassembly {

// Which checked inputs a run holds open from their check to their copy, and
// copies from that very opening: one opening per image, and the file copied is
// surely the one checked, whatever has become of its name since. The others
// are closed after their check, and their copy opens the path again and must
// find the file unchanged. On POSIX systems a run keeps as many as the
// process's limit of open files leaves room for, besides a reserve for
// everything else the process opens (a list of 100,000 images would reach a
// limit of 1,024 soon); on Windows, where handles are plentiful and an open
// input is kept from being changed (through the opening's sharing mode), all.
// Each system's backend folder (posix/, win32/, web/) defines it.
class TKeptInputs {
 public:
  // The share of a run starting now, under the limit that holds now.
  static TKeptInputs ForRun();
  // Whether file, just opened for its check, may stay open until its copy.
  bool MayKeep(const platform::TRegularFile& file) const;
  // Whether a kept file's look once copied (its SnapshotNow) shows any change
  // made to it since its check, so that what its check read stands: on POSIX
  // systems the system's look at the open file (size, times, links), on
  // Windows a file no one could change while it was held; not a browser's
  // picked file, whose look is the one taken when it was picked.
  static bool LookShowsChanges();

 private:
  explicit TKeptInputs(uint64_t below) : below_(below) {}
  uint64_t below_;  // POSIX: descriptors below this number may stay open
};

}  // namespace pdfassembly
