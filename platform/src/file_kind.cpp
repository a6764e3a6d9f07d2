// SPDX-License-Identifier: MIT
// The words for what a path names when it is not a regular file.
#include "platform/file_kind.h"

#include <string>

namespace platform {
namespace {

std::string FileKindName(TFileKind kind) {
  switch (kind) {
    case TFileKind::Folder: return "folder";
    case TFileKind::Fifo: return "FIFO";
    case TFileKind::Pipe: return "pipe";
    case TFileKind::CharacterDevice: return "character device";
    case TFileKind::BlockDevice: return "block device";
    case TFileKind::Socket: return "socket";
    case TFileKind::Device: return "device";
    case TFileKind::Other: break;
  }
  return "unknown kind";
}

}  // namespace

TFailure NotRegularFile(TFileKind kind) {
  return Failure(TFailureKind::NotRegular, "not a regular file (" + FileKindName(kind) + ")");
}

}  // namespace platform
