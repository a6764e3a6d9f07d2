// SPDX-License-Identifier: MIT
// Closing a file descriptor held as the shared handle type.
#include "platform/owned_file.h"

#include <unistd.h>

namespace platform {

// Linux releases the descriptor even when close fails.
bool TFileCloser::Close(TValue file) { return close(static_cast<int>(file)) == 0; }

}  // namespace platform
