// SPDX-License-Identifier: MIT
// Reading a list of image paths a piece at a time, from a file or standard
// input, as each system does it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "platform/result.h"

namespace cli {

// An open list, read from its start to its end.
class TListReader {
 public:
  virtual ~TListReader() = default;
  // The next bytes of the list, at most buffer.size() of them, put at the
  // start of buffer; 0 at the list's end. Fails, in the system's words, when
  // the list cannot be read.
  [[nodiscard]] virtual platform::TResult<size_t> Read(std::span<char> buffer) = 0;
};

// Opens the list named listName ("-" for standard input, which is borrowed
// and left open); fails, in the system's words, when it cannot be opened.
[[nodiscard]] platform::TResult<std::unique_ptr<TListReader>> OpenList(const std::string& listName);

// How this system's text files are written, which a list follows, and how
// long a path it takes.
struct TListConventions {
  // A leading UTF-8 byte-order mark (which Windows editors write) is no part
  // of the first path, and a UTF-16 list is refused.
  bool ByteOrderMark = false;
  // Lines end with CR LF (as on Windows) or LF alike.
  bool CrLfLineEnds = false;
  // The longest path the system opens, in bytes or, with LengthInUtf16, in
  // the UTF-16 code units the system's names are made of.
  size_t LongestPath = 0;
  bool LengthInUtf16 = false;
};
TListConventions ListConventions();

}  // namespace cli
