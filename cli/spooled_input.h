// SPDX-License-Identifier: MIT
// A photo read from standard input, kept in a temporary file of its own so
// that it is read like any other photo and memory stays the same whatever its
// size.
#pragma once

#include <memory>
#include <string>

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

// Copies standard input; fails, in the system's words, when the copy cannot
// be made (no room for it, standard input closed).
[[nodiscard]] platform::TResult<std::unique_ptr<TSpooledInput>> SpoolStandardInput();

}  // namespace cli
