// SPDX-License-Identifier: MIT
// Sorting the list of images.
#include "list_order.h"

#include <algorithm>
#include <cstdio>

#include "natural_order.h"
#include "pdfassembly/jpeg_metadata.h"
#include "platform/path_facts.h"

namespace cli {
namespace {

// The photo's date as EXIF writes it ("2024:07:01 18:30:05", local time), so
// dates from EXIF and from the file system compare as texts; empty when there
// is neither.
std::string DateKey(const std::string& path) {
  std::string taken = pdfassembly::ReadJpegDateTaken(path);
  if (!taken.empty()) return taken;
  const platform::TResult<platform::TPathFacts> facts =
      platform::ReadPathFacts(path, platform::TIdentityAsked::IndexOnly);
  if (!facts || !facts->Modified) return {};
  const platform::TLocalTime& local = *facts->Modified;
  char text[80];  // room for any int the fields could hold
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", local.Year, local.Month, local.Day, local.Hour,
                local.Minute, local.Second);
  return text;
}

}  // namespace

void SortImages(std::vector<std::string>& paths, TSortOrder order) {
  if (order == TSortOrder::Name) {
    std::stable_sort(paths.begin(), paths.end(),
                     [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  } else if (order == TSortOrder::Date) {
    std::vector<std::pair<std::string, std::string>> keyed;  // date, path
    keyed.reserve(paths.size());
    for (std::string& path : paths) keyed.emplace_back(DateKey(path), std::move(path));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) paths[i] = std::move(keyed[i].second);
  }
}

}  // namespace cli
