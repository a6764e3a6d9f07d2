// SPDX-License-Identifier: MIT
// Watches an image's bytes for the end-of-image marker.
#include "end_marker_watch.h"

#include <cstring>

namespace pdfassembly {

void TEndMarkerWatch::Take(const char* data, size_t size) {
  if (size == 0) return;
  const uint64_t start = position_;
  position_ += size;
  if (found_ || position_ <= from_) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  size_t k = start >= from_ ? 0 : static_cast<size_t>(from_ - start);
  // A marker split between two pieces, or at the piece's end, as in most photos.
  if ((lastWasFF_ && bytes[k] == 0xD9) || (size - k >= 2 && bytes[size - 2] == 0xFF && bytes[size - 1] == 0xD9)) {
    found_ = true;
    return;
  }
  while (k < size) {
    const void* ff = std::memchr(bytes + k, 0xFF, size - k);
    if (ff == nullptr) break;
    k = static_cast<size_t>(static_cast<const unsigned char*>(ff) - bytes) + 1;
    if (k < size && bytes[k] == 0xD9) {
      found_ = true;
      return;
    }
  }
  lastWasFF_ = bytes[size - 1] == 0xFF;
}

}  // namespace pdfassembly
