// SPDX-License-Identifier: MIT
// A stage that the bytes of an image pass through as they are copied into the
// document: it sees every piece in order and may judge them, but never changes
// or holds them.
#pragma once

#include <cstddef>

namespace pdfassembly {

class TCopyStage {
 public:
  virtual ~TCopyStage() = default;
  // The next size bytes of the image, following those of the previous call.
  virtual void Take(const char* data, size_t size) = 0;
};

}  // namespace pdfassembly
