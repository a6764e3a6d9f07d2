// SPDX-License-Identifier: MIT
// A clock that only runs forward, for measuring how long a run has lasted.
#pragma once

namespace cli {

// Seconds since some fixed moment; never goes back.
double MonotonicSeconds();

}  // namespace cli
