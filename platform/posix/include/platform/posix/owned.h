// SPDX-License-Identifier: MIT
// The owners of POSIX systems' own resources: a file descriptor and a folder
// listing (see platform/owned.h).
#pragma once

#include <dirent.h>
#include <unistd.h>

#include "platform/owned.h"

namespace platform::posix {

struct TDescriptorCloser {
  using TValue = int;
  static TValue None() { return -1; }
  static bool Valid(TValue fd) { return fd >= 0; }
  // Linux releases the descriptor even when close fails.
  static bool Close(TValue fd) { return close(fd) == 0; }
};
// An open file descriptor, closed when its owner goes away.
using TOwnedDescriptor = TOwned<TDescriptorCloser>;

struct TFolderListingCloser {
  using TValue = DIR*;
  static TValue None() { return nullptr; }
  static bool Valid(TValue listing) { return listing != nullptr; }
  static bool Close(TValue listing) { return closedir(listing) == 0; }
};
// A folder listing opendir began, closed when its owner goes away.
using TOwnedFolderListing = TOwned<TFolderListingCloser>;

}  // namespace platform::posix
