// SPDX-License-Identifier: MIT
// Gathering the image paths.
#include "image_paths.h"

#include "list_order.h"
#include "path_list.h"
#include "platform/file_identity.h"
#include "platform/path_facts.h"

namespace cli {
namespace {

// Whether path names a folder, or a link to one.
bool IsFolder(const std::string& path) {
  const platform::TResult<platform::TPathFacts> facts =
      platform::ReadPathFacts(path, platform::TIdentityAsked::IndexOnly);
  return facts && facts->IsFolder;
}

}  // namespace

std::string TGatheredImages::Shown(const std::string& path) const {
  return StandardInput && path == StandardInput->Path() ? "standard input" : path;
}

TGatheredImages GatherImagePaths(const TCommandLine& line) {
  TGatheredImages gathered;
  std::vector<std::string>& paths = gathered.Paths;
  for (const TPathSource& source : line.Sources) {
    if (source.IsList) {
      // The document would replace the list it was made from.
      if (source.Name != "-" && platform::SameFile(line.Output, source.Name)) {
        gathered.Error = source.Name + ": is the output; the document would replace the list it is made from";
        return gathered;
      }
      if (!ReadPathList(source.Name, line.NullSeparated, paths, gathered.Error)) return gathered;
    } else if (source.Name == "-") {
      platform::TResult<std::unique_ptr<TSpooledInput>> spooled = SpoolStandardInput();
      if (!spooled) {
        gathered.Error = "standard input: " + spooled.Failure().Reason;
        return gathered;
      }
      gathered.StandardInput = std::move(*spooled);
      paths.push_back(gathered.StandardInput->Path());
    } else if (IsFolder(source.Name)) {
      gathered.Folders.push_back(source.Name);
      const size_t before = paths.size();
      const size_t problemsBefore = gathered.FolderProblems.size();
      ListFolderImages(source.Name, line.Recursive, paths, gathered.FolderProblems);
      // A folder that was read and holds no JPEG is most likely the wrong folder.
      if (paths.size() == before && gathered.FolderProblems.size() == problemsBefore) {
        gathered.EmptyFolder = source.Name;
        return gathered;
      }
    } else {
      paths.push_back(source.Name);
    }
  }
  // An empty list (a search that found nothing) must not replace a document
  // with an empty one.
  if (paths.empty() && gathered.FolderProblems.empty()) {
    gathered.Error = "no images listed";
    return gathered;
  }
  SortImages(paths, line.Sort);
  return gathered;
}

}  // namespace cli
