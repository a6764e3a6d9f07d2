// SPDX-License-Identifier: MIT
// The monotonic clock on Windows: the performance counter.
#include "monotonic_clock.h"

#include <windows.h>

namespace cli {

double MonotonicSeconds() {
  LARGE_INTEGER frequency{}, now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace cli
