// SPDX-License-Identifier: MIT
// The web backend's words for its error codes.
#include "platform/system_reason.h"

#include <cerrno>

#include "platform/result.h"
#include "platform/web/web_files.h"

namespace platform {

std::string SystemReason(int code) {
  switch (code) {
    case web::kNoSuchFile: return "no such file among those picked";
    case web::kChanged: return "changed since it was picked";
    case web::kNotReadable: return "not open for reading";
    case web::kSinkFailed: return "the browser could not keep the document";
    case web::kNotWritable: return "not a document being written";
    default: return "system error " + std::to_string(code);
  }
}

// The C library's own calls fail rarely here (nothing of it touches a file);
// what they leave in errno is said as a number.
TFailure LastSystemFailure() { return SystemFailure(errno); }

}  // namespace platform
