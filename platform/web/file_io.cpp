// SPDX-License-Identifier: MIT
// Reading a picked file and writing a document's sink in a browser.
#include "platform/file_io.h"

#include "platform/web/web_files.h"

namespace platform {

TResult<size_t> ReadAt(TFileHandle file, uint64_t offset, void* buffer, size_t size) {
  const double read = WebRead(static_cast<int>(file), static_cast<double>(offset), buffer, static_cast<double>(size));
  if (read < 0) return SystemFailure(static_cast<int>(-read));
  return static_cast<size_t>(read);
}

TResult<void> WriteAll(TFileHandle file, const char* data, size_t size) {
  if (size == 0) return {};
  const int written = WebWrite(static_cast<int>(file), data, static_cast<double>(size));
  if (written < 0) return SystemFailure(-written);
  return {};
}

// A File has no holes.
std::optional<uint64_t> NextDataAt(TFileHandle, uint64_t position) { return position; }

}  // namespace platform
