// SPDX-License-Identifier: MIT
// Whether two looks at files saw one file.
#include "input_file.h"

namespace pdfassembly {

bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b) {
  if (a.Identity == b.Identity) return true;
  return a.Identity.Index == b.Identity.Index && a.Identity.IndexHigh == b.Identity.IndexHigh && a.Size == b.Size &&
         a.Modified == b.Modified;
}

}  // namespace pdfassembly
