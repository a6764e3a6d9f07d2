// SPDX-License-Identifier: MIT
// Listing the JPEG files of folders.
#include "folder_images.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <utility>

#include "folder_entries.h"
#include "natural_order.h"
#include "platform/path_facts.h"

namespace cli {
namespace {

// Walks a folder depth-first and appends the paths of its JPEG files to the caller's vector. Each
// folder is identified, listed, filtered and sorted before its entries are visited, so paths come
// out in final order. A failed folder ends only its own call, and its siblings are still walked.
bool IsJpegName(std::string_view name) {
  for (std::string_view extension : {".jpg", ".jpeg"}) {
    // Strictly longer, so a bare ".jpg" does not count, and the iterator arithmetic below stays
    // inside the name.
    if (name.size() > extension.size() &&
        std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                   [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); })) {
      return true;
    }
  }
  return false;
}

// One walk through a folder and, when asked, those below it.
class TFolderWalk {
 public:
  TFolderWalk(bool recursive, std::vector<std::string>& images, std::vector<TUnreadableFolder>& problems)
      : recursive_(recursive), images_(images), problems_(problems) {}

  void Enter(const std::string& folder) {
    const platform::TResult<platform::TPathFacts> facts = platform::ReadPathFacts(folder);
    if (!facts) return Problem(folder, facts.Failure().Reason);
    // Recorded before the entries are visited, so a link further down finds its ancestor here.
    // Identities stay for the whole walk: a folder reached by two paths is listed once, under the
    // first.
    if (!entered_.insert(facts->Snapshot.Identity).second) return;  // a link back to a folder walked
    platform::TResult<std::vector<TFolderEntry>> listed = ReadFolderEntries(folder);
    if (!listed) return Problem(folder, listed.Failure().Reason);
    std::vector<TFolderEntry>& entries = *listed;
    // The visible JPEG files, and the visible folders when recursive.
    std::erase_if(entries, [this](const TFolderEntry& entry) {
      return entry.IsHidden || (entry.IsFolder ? !recursive_ : !IsJpegName(entry.Name));
    });
    // Files and folders sort together: "1.jpg", folder "2", "3.jpg" puts the images of "2" between
    // the two files.
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return NaturalLess(a.Name, b.Name); });
    for (const TFolderEntry& entry : entries) {
      const std::string path = PathInFolder(folder, entry.Name);
      if (entry.IsFolder) Enter(path);
      else images_.push_back(path);
    }
  }

 private:
  void Problem(const std::string& folder, const std::string& reason) { problems_.push_back({folder, reason}); }

  bool recursive_;
  std::vector<std::string>& images_;
  std::vector<TUnreadableFolder>& problems_;
  std::set<platform::TFileIdentity> entered_;
};

}  // namespace

void ListFolderImages(const std::string& folder, bool recursive, std::vector<std::string>& images,
                      std::vector<TUnreadableFolder>& problems) {
  // Each call starts with an empty entered_, so listing the same folder in two calls appends its
  // images twice.
  TFolderWalk(recursive, images, problems).Enter(folder);
}

}  // namespace cli
