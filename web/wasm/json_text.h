// SPDX-License-Identifier: MIT
// The engine's answers to the page, written as JSON text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// text as a JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);

// A JSON object written a member at a time.
class TJsonObject {
 public:
  TJsonObject& Add(std::string_view name, std::string_view text);
  TJsonObject& Add(std::string_view name, const char* text) { return Add(name, std::string_view(text)); }
  TJsonObject& Add(std::string_view name, double number);
  TJsonObject& Add(std::string_view name, bool flag);
  TJsonObject& AddNull(std::string_view name);
  // value is JSON text already (an object, an array).
  TJsonObject& AddRaw(std::string_view name, std::string_view value);
  std::string Text() const { return text_ + "}"; }

 private:
  void Name(std::string_view name);
  std::string text_ = "{";
};

}  // namespace engine
