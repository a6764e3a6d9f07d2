// SPDX-License-Identifier: MIT
// The system's words for a Win32 error code, in UTF-8.
#include <windows.h>

#include "reasons.h"
#include "wide_path.h"

namespace pdfassembly {

std::string SystemReason(int error) {
  const DWORD code = static_cast<DWORD>(error);
  // The most common failure on Windows: a program (a PDF viewer, an editor)
  // holds the file without letting others change it.
  if (code == ERROR_SHARING_VIOLATION) return "the file is open in another program";
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  // The system's sentence ends in a full stop and a line break; the reason
  // goes inside a sentence of this program's.
  while (!words.empty() &&
         (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ' || words.back() == L'.')) {
    words.pop_back();
  }
  if (words.empty()) return "system error " + std::to_string(code);
  return Narrow(words);
}

}  // namespace pdfassembly
