// SPDX-License-Identifier: MIT
// The owner of an open file, in the type every system shares.
#pragma once

#include "platform/file_handle.h"
#include "platform/owned.h"

namespace platform {

// Closes a file of the system: close() on POSIX systems, CloseHandle() on
// Windows. Each system's backend defines Close.
struct TFileCloser {
  using TValue = TFileHandle;
  static TValue None() { return kNoFile; }
  static bool Valid(TValue file) { return file != kNoFile; }
  static bool Close(TValue file);
};

// An open file of the system, closed when its owner goes away.
using TOwnedFile = TOwned<TFileCloser>;

}  // namespace platform
