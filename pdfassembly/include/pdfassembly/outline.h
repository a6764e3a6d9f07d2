// SPDX-License-Identifier: MIT
// The document's outline: bookmarks a reader lists beside the pages, each
// opening one page, some holding others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pdfassembly {

struct TOutlineItem {
  std::string Title;    // UTF-8
  size_t Page = 0;      // the page it opens, from 0
  int64_t Parent = -1;  // the item that holds it (an earlier one), or -1 for the top level
};

// Every bookmark, each after the one that holds it, siblings in reading order.
// Empty: the document has no outline, byte for byte the document without one.
using TOutline = std::vector<TOutlineItem>;

}  // namespace pdfassembly
