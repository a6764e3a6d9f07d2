// SPDX-License-Identifier: MIT
// Standard output and error on Windows. A console is written in UTF-16
// (WriteConsoleW), so that every name shows whatever the console's code page;
// a file or pipe gets the UTF-8 bytes, as a script reading them expects.
#include "platform/standard_streams.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"

namespace platform {
namespace {

HANDLE HandleOf(TStream stream) {
  return GetStdHandle(stream == TStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

TResult<void> WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    // Long texts in pieces: some consoles refuse very large writes.
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(text.size(), 8192));
    if (!WriteConsoleW(console, text.data(), piece, &written, nullptr)) return LastSystemFailure();
    // A write that takes nothing yet names no error would take nothing again.
    if (written == 0) return SystemFailure(ERROR_WRITE_FAULT);
    text.remove_prefix(written);
  }
  return {};
}

}  // namespace

// A launcher may pass INVALID_HANDLE_VALUE, which in the shared handle type
// would read as none: refused here like a missing handle.
TResult<TFileHandle> StandardOutputFile() {
  const HANDLE handle = HandleOf(TStream::Output);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return TFailure{TFailureKind::System, ERROR_INVALID_HANDLE, "not open (the program was started without it)"};
  }
  return win32::FileHandleOf(handle);
}

TResult<void> WriteAll(TStream stream, std::string_view text) {
  const HANDLE handle = HandleOf(stream);
  // A program may be started without that stream.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return SystemFailure(ERROR_INVALID_HANDLE);
  if (IsConsole(handle)) return WriteToConsole(handle, win32::Utf16ReplacingInvalid(text));
  return WriteAll(win32::FileHandleOf(handle), text.data(), text.size());
}

bool IsTerminal(TStream stream) { return IsConsole(HandleOf(stream)); }

size_t TerminalColumns(TStream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(HandleOf(stream), &info)) return 0;
  // The visible window, not the buffer, which may be far wider.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<size_t>(columns) : 0;
}

// Blanks written over the line rather than an escape sequence, which a
// console understands only when virtual terminal processing is switched on.
std::string LineClearing(TStream stream) {
  const size_t columns = TerminalColumns(stream);
  std::string clearing(columns > 1 ? columns : 1, ' ');  // CR, columns - 1 blanks
  clearing.front() = '\r';
  clearing.push_back('\r');
  return clearing;
}

}  // namespace platform
