// SPDX-License-Identifier: MIT
// Reading and writing an open file on Windows.
#include "platform/file_io.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>

#include "platform/win32/handles.h"

// ntdll's read, which the compiler's headers do not declare.
extern "C" NTSTATUS NTAPI NtReadFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apcRoutine, void* apcContext,
                                     IO_STATUS_BLOCK* status, void* buffer, ULONG length, LARGE_INTEGER* offset,
                                     ULONG* key);

namespace platform {
namespace {

// A read or a write takes at most a ULONG (DWORD) of bytes at a time.
constexpr size_t kLargestPiece = 1u << 30;
// NtReadFile's answer at or past the end of the file (STATUS_END_OF_FILE).
constexpr NTSTATUS kEndOfFile = static_cast<NTSTATUS>(0xC0000011);

}  // namespace

// Each read names its offset to ntdll's call itself: ReadFile given an
// offset (in an OVERLAPPED) also names where its completion is to be told,
// which Wine tells its server after every read, a round trip each time.
TResult<size_t> ReadAt(TFileHandle file, uint64_t offset, void* buffer, size_t size) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset + done);
    IO_STATUS_BLOCK status{};
    const ULONG piece = static_cast<ULONG>(std::min(size - done, kLargestPiece));
    const NTSTATUS read =
        NtReadFile(win32::NativeHandle(file), nullptr, nullptr, nullptr, &status, out + done, piece, &at, nullptr);
    if (read == kEndOfFile) break;
    if (read < 0) return SystemFailure(static_cast<int>(RtlNtStatusToDosError(read)));
    if (status.Information == 0) break;
    done += status.Information;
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
