// SPDX-License-Identifier: MIT
// The system's words for an errno value.
#include <cstring>

#include "reasons.h"

namespace pdfassembly {

std::string SystemReason(int error) {
  char text[256];
  // The GNU strerror_r answers its text, which need not be in the buffer.
  return strerror_r(error, text, sizeof text);
}

}  // namespace pdfassembly
