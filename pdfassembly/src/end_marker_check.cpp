// SPDX-License-Identifier: MIT
// Reads again the end-of-image marker an image's check found.
#include "end_marker_check.h"

namespace pdfassembly {

platform::TResult<bool> EndMarkerStillAt(const platform::TRegularFile& file, uint64_t end) {
  if (end < 2) return false;
  unsigned char marker[2] = {0, 0};
  const platform::TResult<size_t> read = file.ReadAt(end - 2, marker, sizeof marker);
  if (!read) return read.Failure();
  return *read == sizeof marker && marker[0] == 0xFF && marker[1] == 0xD9;
}

}  // namespace pdfassembly
