// SPDX-License-Identifier: MIT
// Writing the run's report as JSON.
#include "json_report.h"

#include <cstdio>

#include "utf8_text.h"

namespace cli {
namespace {

// text as a JSON string, quotes included: control characters escaped, and
// bytes that begin no UTF-8 sequence written as U+FFFD, so the whole stays
// valid UTF-8.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  while (!text.empty()) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    const size_t length = Utf8SequenceLength(text);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else if (length == 0) {
      quoted += "\\ufffd";
    } else {
      quoted += text.substr(0, length);
    }
    text.remove_prefix(length == 0 ? 1 : length);
  }
  return quoted + "\"";
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string JsonReport(const TRunReport& report) {
  std::string json = "{\"output\":" + Quoted(report.Output) + ",\"dry_run\":" + Bool(report.DryRun) +
                     ",\"written\":" + Bool(report.Written) + ",\"pages\":" + std::to_string(report.Pages) +
                     ",\"bytes\":" + std::to_string(report.Bytes) + ",\"unusable\":[";
  for (size_t k = 0; k < report.Unusable.size(); ++k) {
    const TUnusableEntry& entry = report.Unusable[k];
    json += k == 0 ? "{" : ",{";
    json += "\"file\":" + Quoted(entry.File) +
            ",\"position\":" + (entry.Position ? std::to_string(*entry.Position) : "null") +
            ",\"reason\":" + Quoted(entry.Reason) + "}";
  }
  json += "],\"output_error\":" + (report.OutputReason.empty() ? std::string("null") : Quoted(report.OutputReason)) +
          ",\"exit_status\":" + std::to_string(report.ExitStatus) + "}\n";
  return json;
}

}  // namespace cli
