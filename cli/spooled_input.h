// SPDX-License-Identifier: MIT
// A photo read from standard input, kept in a temporary file of its own so
// that it is read like any other photo and memory stays the same whatever its
// size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pdfassembly/convert.h"
#include "platform/result.h"

namespace cli {

// Standard input, copied to its end into a temporary file that has no name
// in any folder and goes away with this object (or with the process).
class TSpooledInput {
 public:
  virtual ~TSpooledInput() = default;
  // A path the library opens the copy by, for as long as this object lives.
  virtual const std::string& Path() const = 0;
};

// Copies standard input as it arrives. A stream that does not begin as every
// JPEG file does (FF D8) is copied no further: the copy holds what was read,
// which the photo's check then refuses as any file that is not a JPEG. Fails,
// in the system's words, when the copy cannot be made (no room for it,
// standard input closed), and as soon as the stream grows longer than
// longest bytes, which no document could hold; nothing of the copy is left.
[[nodiscard]] platform::TResult<std::unique_ptr<TSpooledInput>> SpoolStandardInput(
    uint64_t longest = pdfassembly::kLargestDocumentSize);

}  // namespace cli
