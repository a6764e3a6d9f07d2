// SPDX-License-Identifier: MIT
// The monotonic clock on POSIX systems.
#include "monotonic_clock.h"

#include <time.h>

namespace cli {

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace cli
