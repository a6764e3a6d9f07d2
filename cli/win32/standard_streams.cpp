// Standard output and error on Windows. A console is written in UTF-16
// (WriteConsoleW), so that every name shows whatever the console's code page;
// a file or pipe gets the UTF-8 bytes, as a script reading them expects.
#include "standard_streams.h"

#include <windows.h>

#include <algorithm>

#include "system_reason.h"
#include "utf16.h"

namespace cli {
namespace {

HANDLE HandleOf(int stream) { return GetStdHandle(stream == kStandardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// A write that takes nothing yet names no error would take nothing again.
bool NothingWritten() {
  SetLastError(ERROR_WRITE_FAULT);
  return false;
}

bool WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    // Long texts in pieces: some consoles refuse very large writes.
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(text.size(), 8192));
    if (!WriteConsoleW(console, text.data(), piece, &written, nullptr)) return false;
    if (written == 0) return NothingWritten();
    text.remove_prefix(written);
  }
  return true;
}

bool WriteToFile(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    const DWORD piece = static_cast<DWORD>(std::min<size_t>(text.size(), 1 << 20));
    if (!WriteFile(file, text.data(), piece, &written, nullptr)) return false;
    if (written == 0) return NothingWritten();
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::intptr_t StandardOutputFile() { return reinterpret_cast<std::intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE)); }

bool WriteAll(int stream, std::string_view text) {
  const HANDLE handle = HandleOf(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);  // a program started without that stream
    return false;
  }
  if (IsConsole(handle)) return WriteToConsole(handle, Utf16(text));
  return WriteToFile(handle, text);
}

std::string WriteFailureReason() { return SystemReason(GetLastError()); }

bool IsTerminal(int stream) { return IsConsole(HandleOf(stream)); }

size_t TerminalColumns(int stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(HandleOf(stream), &info)) return 0;
  // The visible window, not the buffer, which may be far wider.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? static_cast<size_t>(columns) : 0;
}

// Blanks written over the line rather than an escape sequence, which a
// console understands only when virtual terminal processing is switched on.
std::string LineClearing(int stream) {
  const size_t columns = TerminalColumns(stream);
  std::string clearing(columns > 1 ? columns : 1, ' ');  // CR, columns - 1 blanks
  clearing.front() = '\r';
  clearing.push_back('\r');
  return clearing;
}

}  // namespace cli
