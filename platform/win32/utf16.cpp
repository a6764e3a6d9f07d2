// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16 conversions by the system's own converter.
#include "platform/win32/utf16.h"

#include <windows.h>

namespace platform::win32 {
namespace {

// text in UTF-16 by MultiByteToWideChar with flags; nothing when it refuses.
std::optional<std::wstring> Widened(std::string_view text, DWORD flags) {
  // The converter fails on a length of zero, so an empty text is answered here and not taken for a
  // refusal.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  // The first call, given no buffer, only measures. With an explicit size no closing NUL is
  // counted, so the string gets exactly the text's length.
  const int length = MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, flags, text.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

TResult<std::wstring> ToUtf16(std::string_view text) {
  // With this flag the converter refuses bad bytes instead of replacing them, which is what makes
  // the failure below possible.
  std::optional<std::wstring> wide = Widened(text, MB_ERR_INVALID_CHARS);
  if (!wide) return SystemFailure(ERROR_NO_UNICODE_TRANSLATION);
  return std::move(*wide);
}

TResult<std::string> ToUtf8(std::wstring_view text) {
  // As in Widened, zero length would come back as a failure.
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return SystemFailure(ERROR_NO_UNICODE_TRANSLATION);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// Without flags bad bytes are replaced; should the converter still refuse, the answer is an empty
// text.
std::wstring Utf16ReplacingInvalid(std::string_view text) { return Widened(text, 0).value_or(std::wstring()); }

std::string Utf8KeepingLoneSurrogates(std::wstring_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  auto put = [&](unsigned value) { narrow.push_back(static_cast<char>(value)); };
  for (size_t k = 0; k < text.size(); ++k) {
    char32_t point = static_cast<char16_t>(text[k]);
    const bool high = point >= 0xD800 && point <= 0xDBFF;
    // Only a high half followed by a low one is joined, and ++k consumes the second: D83D DE00
    // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (high && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (static_cast<char16_t>(text[++k]) - 0xDC00);
    }
    if (point < 0x80) {
      put(point);
    } else if (point < 0x800) {
      put(0xC0 | point >> 6), put(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      // An unpaired half lands here too: DC00 becomes ED B0 80.
      put(0xE0 | point >> 12), put(0x80 | (point >> 6 & 0x3F)), put(0x80 | (point & 0x3F));
    } else {
      // Joined pairs only: 0x1F600 becomes F0 9F 98 80.
      put(0xF0 | point >> 18), put(0x80 | (point >> 12 & 0x3F)), put(0x80 | (point >> 6 & 0x3F)),
          put(0x80 | (point & 0x3F));
    }
  }
  return narrow;
}

}  // namespace platform::win32
