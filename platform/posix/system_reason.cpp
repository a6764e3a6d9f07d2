// SPDX-License-Identifier: MIT
// The system's words for an errno value.
#include "platform/system_reason.h"

#include <cerrno>
#include <cstring>

#include "platform/result.h"

namespace platform {

std::string SystemReason(int code) {
  char text[256];
  // The GNU strerror_r answers its text, which need not be in the buffer.
  return strerror_r(code, text, sizeof text);
}

TFailure LastSystemFailure() { return SystemFailure(errno); }

}  // namespace platform
