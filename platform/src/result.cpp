// SPDX-License-Identifier: MIT
// Failures of system calls and of the program's own rules.
#include "platform/result.h"

#include "platform/system_reason.h"

namespace platform {

TFailure SystemFailure(int code) { return {TFailureKind::System, code, SystemReason(code)}; }

TFailure SystemFailure(int code, std::string_view detail) {
  return {TFailureKind::System, code, SystemReason(code) + " (" + std::string(detail) + ")"};
}

TFailure Failure(TFailureKind kind, std::string reason) { return {kind, 0, std::move(reason)}; }

}  // namespace platform
