// SPDX-License-Identifier: MIT
// The system's words for a Win32 error code, in UTF-8.
#include "platform/system_reason.h"

#include <windows.h>

#include "platform/result.h"
#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"

namespace platform {

std::string SystemReason(int code) {
  const DWORD error = static_cast<DWORD>(code);
  // The most common failure on Windows: a program (a PDF viewer, an editor)
  // holds the file without letting others change it.
  if (error == ERROR_SHARING_VIOLATION) return "the file is open in another program";
  win32::TLocalMemory<wchar_t> text;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(text.Out()), 0, nullptr);
  std::wstring_view words = length > 0 && text.IsOpen() ? std::wstring_view(text.Get(), length) : std::wstring_view();
  // The system's sentence ends in a full stop and a line break; the reason
  // goes inside a sentence of this program's.
  while (!words.empty() &&
         (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' || words.back() == L'.')) {
    words.remove_suffix(1);
  }
  const TResult<std::string> reason = win32::ToUtf8(words);
  if (words.empty() || !reason) return "system error " + std::to_string(error);
  return *reason;
}

TFailure LastSystemFailure() { return SystemFailure(static_cast<int>(GetLastError())); }

}  // namespace platform
