// SPDX-License-Identifier: MIT
// Reading a list of image paths whole, from a file or standard input, as each
// system does it.
#pragma once

#include <string>

#include "platform/result.h"

namespace cli {

// The bytes of the list named listName ("-" for standard input); fails, in
// the system's words, when it cannot be read.
[[nodiscard]] platform::TResult<std::string> ReadListBytes(const std::string& listName);

// How this system's text files are written, which a list follows.
struct TListConventions {
  // A leading UTF-8 byte-order mark (which Windows editors write) is no part
  // of the first path, and a UTF-16 list is refused.
  bool ByteOrderMark = false;
  // Lines end with CR LF (as on Windows) or LF alike.
  bool CrLfLineEnds = false;
};
TListConventions ListConventions();

}  // namespace cli
