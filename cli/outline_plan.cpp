// SPDX-License-Identifier: MIT
// Working out the bookmarks from the photos' paths.
#include "outline_plan.h"

#include <string_view>

#include "path_names.h"

namespace cli {
namespace {

// The last part of path, after its folders.
std::string FileName(std::string_view path) {
  const std::string_view separators = PathSeparators();
  while (path.size() > 1 && separators.find(path.back()) != std::string_view::npos) path.remove_suffix(1);
  const size_t slash = path.find_last_of(separators);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The folders holding path from a named folder down, each as the path that
// names it: "photos", "photos/2024"; empty when it came from no folder.
std::vector<std::string> FolderChain(const std::string& path, const std::vector<std::string>& folders) {
  const std::string_view separators = PathSeparators();
  for (const std::string& folder : folders) {
    if (!path.starts_with(folder) || path.size() == folder.size()) continue;
    const bool parted = separators.find(folder.back()) != std::string_view::npos ||
                        separators.find(path[folder.size()]) != std::string_view::npos;
    if (!parted) continue;
    std::vector<std::string> chain = {folder};
    for (size_t at = path.find_first_not_of(separators, folder.size());;) {
      const size_t next = path.find_first_of(separators, at);
      if (next == std::string::npos) return chain;
      chain.push_back(path.substr(0, next));
      at = path.find_first_not_of(separators, next);
      if (at == std::string::npos) return chain;
    }
  }
  return {};
}

}  // namespace

pdfassembly::TOutline PlanOutline(const TGatheredImages& gathered) {
  pdfassembly::TOutline outline;
  // The folder bookmarks open at this moment, outermost first, with their items.
  std::vector<std::pair<std::string, int64_t>> open;
  for (size_t page = 0; page < gathered.Paths.size(); ++page) {
    const std::string& path = gathered.Paths[page];
    const std::vector<std::string> chain = FolderChain(path, gathered.Folders);
    size_t kept = 0;
    while (kept < open.size() && kept < chain.size() && open[kept].first == chain[kept]) ++kept;
    open.resize(kept);
    for (size_t depth = kept; depth < chain.size(); ++depth) {
      const int64_t parent = open.empty() ? -1 : open.back().second;
      outline.push_back({FolderName(chain[depth]), page, parent});
      open.emplace_back(chain[depth], static_cast<int64_t>(outline.size() - 1));
    }
    const std::string shown = gathered.Shown(path);
    outline.push_back({shown == path ? FileName(path) : shown, page, open.empty() ? -1 : open.back().second});
  }
  return outline;
}

}  // namespace cli
