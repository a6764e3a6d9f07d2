// SPDX-License-Identifier: MIT
// Watches an image's bytes for the end-of-image marker its check found.
#include "end_marker_watch.h"

namespace pdfassembly {

void TEndMarkerWatch::Take(const char* data, size_t size) {
  const uint64_t start = position_;
  position_ += size;
  constexpr unsigned char kMarker[2] = {0xFF, 0xD9};
  // Each of the two bytes may come in a piece of its own.
  for (uint64_t k = 0; k < 2; ++k) {
    const uint64_t at = marker_ + k;
    if (at >= start && at < position_) seen_[k] = static_cast<unsigned char>(data[at - start]) == kMarker[k];
  }
}

}  // namespace pdfassembly
