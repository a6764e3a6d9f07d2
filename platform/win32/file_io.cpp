// SPDX-License-Identifier: MIT
// Reading and writing an open file on Windows.
#include "platform/file_io.h"

#include <algorithm>

#include "platform/win32/handles.h"

namespace platform {
namespace {

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
constexpr size_t kLargestPiece = 1u << 30;

}  // namespace

TResult<size_t> ReadAt(TFileHandle file, uint64_t offset, void* buffer, size_t size) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const uint64_t at = offset + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(size - done, kLargestPiece));
    if (!ReadFile(win32::NativeHandle(file), out + done, piece, &n, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return LastSystemFailure();
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

TResult<void> WriteAll(TFileHandle file, const char* data, size_t size) {
  while (size > 0) {
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(size, kLargestPiece));
    if (!WriteFile(win32::NativeHandle(file), data, piece, &n, nullptr)) return LastSystemFailure();
    // A write that takes nothing yet names no error would take nothing again.
    if (n == 0) return SystemFailure(ERROR_WRITE_FAULT);
    data += n;
    size -= n;
  }
  return {};
}

// Holes are not looked for: zeros are read like any data.
std::optional<uint64_t> NextDataAt(TFileHandle, uint64_t position) { return position; }

}  // namespace platform
