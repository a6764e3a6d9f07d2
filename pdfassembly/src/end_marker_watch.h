// SPDX-License-Identifier: MIT
// Watches an image's bytes on their way into the document for the end-of-image
// marker, so that a photo whose image data is cut short is found by the copy
// that reads it anyway, without a read of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "copy_stage.h"

namespace pdfassembly {

// Finds the bytes FF D9 lying wholly at or after position `from` of the image.
class TEndMarkerWatch final : public TCopyStage {
 public:
  explicit TEndMarkerWatch(uint64_t from) : from_(from) {}
  void Take(const char* data, size_t size) override;
  bool Found() const { return found_; }

 private:
  uint64_t from_;
  uint64_t position_ = 0;     // of the next byte to come
  bool lastWasFF_ = false;    // the last byte seen at or after from_ was 0xFF
  bool found_ = false;
};

}  // namespace pdfassembly
