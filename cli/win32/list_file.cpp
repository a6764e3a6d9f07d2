// SPDX-License-Identifier: MIT
// Reading a list file or standard input on Windows. Standard input that is a
// console is read as UTF-16 text and handed on in UTF-8, like a list file.
#include "list_file.h"

#include <windows.h>

#include <array>

#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"
#include "platform/win32/utf16.h"

namespace cli {
namespace {

// Reads file to its end into bytes; false with the last error set on a failure.
bool ReadAll(HANDLE file, std::string& bytes) {
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr)) {
      // The writing end of a pipe has closed: that is the list's end.
      return GetLastError() == ERROR_BROKEN_PIPE;
    }
    if (n == 0) return true;
    bytes.append(chunk.data(), n);
  }
}

// Reads what a person types at the console until Ctrl+Z; a name UTF-8 cannot
// hold (a lone surrogate) stays recognisably invalid, as an argument does.
bool ReadConsoleText(HANDLE console, std::string& bytes) {
  std::array<wchar_t, 4096> chunk;
  std::wstring text;
  for (;;) {
    DWORD n = 0;
    if (!ReadConsoleW(console, chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr)) return false;
    const std::wstring_view piece(chunk.data(), n);
    const size_t end = piece.find(L'\x1a');
    text.append(piece.substr(0, end));
    if (n == 0 || end != std::wstring_view::npos) break;
  }
  bytes += platform::win32::Utf8KeepingLoneSurrogates(text);
  return true;
}

// Why a list could not be opened; a folder is named so, in the library's words
// for an output that is a folder.
platform::TFailure OpenFailure(const std::wstring& name, DWORD error) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return platform::Failure(platform::TFailureKind::Refused, "a folder, not a file");
  }
  return platform::SystemFailure(static_cast<int>(error));
}

}  // namespace

platform::TResult<std::string> ReadListBytes(const std::string& listName) {
  std::string bytes;
  if (listName == "-") {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool done = GetConsoleMode(input, &mode) ? ReadConsoleText(input, bytes) : ReadAll(input, bytes);
    if (!done) return platform::LastSystemFailure();
    return bytes;
  }
  const platform::TResult<platform::win32::TLongPath> where = platform::win32::LongPath(listName);
  if (!where) return where.Failure();
  const std::wstring& name = where->Path;
  const platform::win32::TOwnedHandle list(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!list.IsOpen()) return OpenFailure(name, GetLastError());
  if (!ReadAll(list.Get(), bytes)) return platform::LastSystemFailure();
  return bytes;
}

// No Windows name can hold a carriage return, so one before a newline is
// always the line end; Notepad and PowerShell start UTF-8 with a mark.
TListConventions ListConventions() { return {.ByteOrderMark = true, .CrLfLineEnds = true}; }

}  // namespace cli
