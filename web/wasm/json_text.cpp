// SPDX-License-Identifier: MIT
// Writing the engine's answers as JSON text.
#include "json_text.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none starts there.
size_t SequenceLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t least = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start an overlong form of an ASCII character, so two-byte leads begin
  // at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000;
  else return 0;
  // A sequence cut off by the end of the text is refused here, which keeps the loop below within
  // bounds.
  if (at + length > text.size()) return 0;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. C3 A9
  // gives 3, then 3 << 6 | 0x29 = 0xE9.
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates and codes past
  // Unicode's end.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const size_t length = SequenceLength(text, at);
    if (length == 0) {
      out += "\\ufffd";
      // Moving on by one byte keeps a good character after a broken sequence: E2 82 41 becomes two
      // replacements and "A".
      ++at;
      continue;
    }
    const char c = text[at];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out + "\"";
}

void TJsonObject::Name(std::string_view name) {
  // text_ starts as "{", so a longer text already holds a member and needs a comma.
  if (text_.size() > 1) text_ += ',';
  text_ += JsonString(name) + ":";
}

TJsonObject& TJsonObject::Add(std::string_view name, std::string_view text) {
  Name(name);
  text_ += JsonString(text);
  return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, double number) {
  Name(name);
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(number)) {
    text_ += "null";
    return *this;
  }
  char digits[32];
  // 17 significant digits give back the very double.
  std::snprintf(digits, sizeof digits, "%.17g", number);
  text_ += digits;
  return *this;
}

TJsonObject& TJsonObject::Add(std::string_view name, bool flag) {
  Name(name);
  text_ += flag ? "true" : "false";
  return *this;
}

TJsonObject& TJsonObject::AddNull(std::string_view name) {
  Name(name);
  text_ += "null";
  return *this;
}

TJsonObject& TJsonObject::AddRaw(std::string_view name, std::string_view value) {
  Name(name);
  text_ += value;
  return *this;
}

}  // namespace engine
