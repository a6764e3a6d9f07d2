// Win32 error codes in words.
#include "system_reason.h"

#include <windows.h>

#include "utf16.h"

namespace cli {
namespace {

// Frees the buffer FormatMessageW allocated.
class TLocalText {
 public:
  // LocalFree takes null, so a lookup that allocated nothing needs no special case.
  ~TLocalText() { LocalFree(text_); }
  wchar_t* text_ = nullptr;
};

}  // namespace

std::string SystemReason(unsigned long error) {
  TLocalText buffer;
  // With ALLOCATE_BUFFER the argument receives a pointer, hence the cast; IGNORE_INSERTS leaves
  // marks like %1 alone, as no arguments are passed.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer.text_), 0, nullptr);
  std::string reason = length > 0 ? Utf8({buffer.text_, length}) : std::string();
  // "Access is denied.\r\n" becomes "Access is denied".
  while (!reason.empty() &&
         (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  // Also reached when trimming left nothing.
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

}  // namespace cli
