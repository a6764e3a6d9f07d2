// SPDX-License-Identifier: MIT
// PDF text strings: printable ASCII as a literal, anything else as UTF-16BE.
#include "pdf_text_string.h"

#include <cstdint>
#include <string_view>

namespace pdfassembly {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool PrintableAscii(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// The next code point of UTF-8 text at position, which it moves past it; a
// byte that does not begin a valid sequence is U+FFFD and one byte long.
char32_t NextCodePoint(std::string_view text, size_t& position) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(position);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || position + length > text.size()) {
    ++position;
    return kReplacement;
  }
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(position + k) & 0xC0) != 0x80) {
      ++position;
      return kReplacement;
    }
    point = point << 6 | (byte(position + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
    ++position;
    return kReplacement;
  }
  position += length;
  return point;
}

void AppendHexUnit(std::string& out, char32_t unit) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}

}  // namespace

std::string PdfTextString(const std::string& text) {
  if (PrintableAscii(text)) {
    std::string literal = "(";
    for (const char c : text) {
      if (c == '(' || c == ')' || c == '\\') literal += '\\';
      literal += c;
    }
    return literal + ")";
  }
  std::string hex = "<FEFF";
  for (size_t position = 0; position < text.size();) {
    const char32_t point = NextCodePoint(text, position);
    if (point < 0x10000) {
      AppendHexUnit(hex, point);
    } else {
      AppendHexUnit(hex, 0xD800 + ((point - 0x10000) >> 10));
      AppendHexUnit(hex, 0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  return hex + ">";
}

}  // namespace pdfassembly
