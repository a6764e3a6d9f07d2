// SPDX-License-Identifier: MIT
// Watches an image's bytes on their way into the document for the end-of-image
// marker its check found, so that a photo that changed since, under the run,
// is caught by the copy that reads it anyway, without a read of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "copy_stage.h"

namespace pdfassembly {

// Confirms that the bytes FF D9 still end at position `end` of the image.
class TEndMarkerWatch final : public TCopyStage {
 public:
  explicit TEndMarkerWatch(uint64_t end) : marker_(end >= 2 ? end - 2 : 0) {}
  void Take(const char* data, size_t size) override;
  // Both bytes of the marker came by, as they were.
  bool Found() const { return seen_[0] && seen_[1]; }

 private:
  uint64_t marker_;        // the position of its 0xFF
  uint64_t position_ = 0;  // of the next byte to come
  bool seen_[2] = {false, false};
};

}  // namespace pdfassembly
