// SPDX-License-Identifier: MIT
// Wording a long conversion's progress for the progress dialog.
#include "windowlogic/progress_text.h"

#include <cstdio>

namespace windowlogic {

std::string DataSize(uint64_t bytes) {
  static const char* const kUnits[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  size_t power = 0;
  double scaled = static_cast<double>(bytes);
  // The integer copy only counts the units, while the double keeps the fraction: 1500 takes one
  // step and becomes 1.5 kB. The largest 64-bit value takes six steps, which lands on EB, the last
  // entry of the table.
  for (uint64_t rest = bytes; rest >= 1000; rest /= 1000) {
    ++power;
    scaled /= 1000;
  }
  char text[32];
  if (power == 0) std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(bytes), kUnits[0]);
  else std::snprintf(text, sizeof text, "%.1f %s", scaled, kUnits[power]);
  return text;
}

std::string ProgressText(const pdfassembly::TConvertProgress& progress) {
  std::string text = std::to_string(progress.PagesWritten) + " / " + std::to_string(progress.PageCount) + " sehife";
  if (progress.DocumentSize > 0)
    text += ", " + DataSize(progress.BytesWritten) + " / " + DataSize(progress.DocumentSize);
  return text;
}

int ProgressPermille(const pdfassembly::TConvertProgress& progress) {
  if (progress.DocumentSize == 0) return 0;
  // Also caps the bar when more bytes are reported than the document's size. Below that the
  // division is done in doubles and cut, not rounded: 1 of 3 bytes gives 333.
  if (progress.BytesWritten >= progress.DocumentSize) return kProgressSteps;
  return static_cast<int>(static_cast<double>(progress.BytesWritten) / static_cast<double>(progress.DocumentSize) *
                          kProgressSteps);
}

}  // namespace windowlogic
