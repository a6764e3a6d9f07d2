// SPDX-License-Identifier: MIT
// How many checked photos a run holds open on POSIX systems: as many as the
// limit of open files leaves room for.
#include "kept_inputs.h"

#include <sys/resource.h>

#include <algorithm>

namespace pdfassembly {

// Descriptors a run leaves free for everything else: the document, the
// profiles read from photos, a window's own files. An eighth of the limit, and
// at least this many.
constexpr uint64_t kLeastReserve = 32;

TKeptInputs TKeptInputs::ForRun() {
  struct rlimit files {};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return TKeptInputs(0);
  const uint64_t limit = files.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(files.rlim_cur);
  const uint64_t reserve = std::max(kLeastReserve, limit / 8);
  return TKeptInputs(limit > reserve ? limit - reserve : 0);
}

// A new descriptor is the lowest free number, so its number tells how many
// are open: it needs no count of its own, and it sees the other files the
// process holds too.
bool TKeptInputs::MayKeep(const platform::TRegularFile& file) const {
  return static_cast<uint64_t>(file.Handle()) < below_;
}

bool TKeptInputs::LookShowsChanges() { return true; }

}  // namespace pdfassembly
