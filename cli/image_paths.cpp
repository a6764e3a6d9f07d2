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

platform::TFailure Refused(std::string reason) {
  return platform::Failure(platform::TFailureKind::Refused, std::move(reason));
}

}  // namespace

std::string TGatheredImages::Shown(const std::string& path) const {
  return StandardInput && path == StandardInput->Path() ? "standard input" : path;
}

platform::TResult<void> GatherImagePaths(const TCommandLine& line, TGatheredImages& gathered) {
  std::vector<std::string>& paths = gathered.Paths;
  for (const TPathSource& source : line.Sources) {
    if (source.IsList) {
      // The document would replace the list it was made from.
      if (source.Name != "-" && platform::SameFile(line.Output, source.Name)) {
        return Refused(source.Name + ": is the output; the document would replace the list it is made from");
      }
      if (platform::TResult<void> listed = ReadPathList(source.Name, line.NullSeparated, paths); !listed) {
        return listed.Failure();
      }
    } else if (source.Name == "-") {
      platform::TResult<std::unique_ptr<TSpooledInput>> spooled = SpoolStandardInput();
      if (!spooled) {
        platform::TFailure failure = spooled.Failure();
        failure.Reason = "standard input: " + failure.Reason;
        return failure;
      }
      gathered.StandardInput = std::move(*spooled);
      paths.push_back(gathered.StandardInput->Path());
    } else if (IsFolder(source.Name)) {
      gathered.Folders.push_back(source.Name);
      const size_t before = paths.size();
      const size_t unreadableBefore = gathered.UnreadableFolders.size();
      ListFolderImages(source.Name, line.Recursive, paths, gathered.UnreadableFolders);
      // A folder that was read and holds no JPEG is most likely the wrong folder.
      if (paths.size() == before && gathered.UnreadableFolders.size() == unreadableBefore) {
        gathered.EmptyFolder = source.Name;
        return {};
      }
    } else {
      paths.push_back(source.Name);
    }
  }
  // An empty list (a search that found nothing) must not replace a document
  // with an empty one.
  if (paths.empty() && gathered.UnreadableFolders.empty()) return Refused("no images listed");
  SortImages(paths, line.Sort);
  return {};
}

}  // namespace cli
