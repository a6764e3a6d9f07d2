// Gathering the image paths.
#include "image_paths.h"

#include <sys/stat.h>

#include "list_order.h"
#include "path_list.h"

namespace cli {
namespace {

// Whether the output names the same file as the path list at listName, by any
// spelling: the document would replace the list it was made from.
bool OutputIsList(const std::string& output, const std::string& listName) {
  struct stat list, out;
  return stat(listName.c_str(), &list) == 0 && stat(output.c_str(), &out) == 0 &&
         list.st_dev == out.st_dev && list.st_ino == out.st_ino;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TGatheredImages GatherImagePaths(const TCommandLine& line) {
  TGatheredImages gathered;
  std::vector<std::string>& paths = gathered.Paths;
  for (const TPathSource& source : line.Sources) {
    if (source.IsList) {
      if (source.Name != "-" && OutputIsList(line.Output, source.Name)) {
        gathered.Error = source.Name + ": is the output; the document would replace the list it is made from";
        return gathered;
      }
      if (!ReadPathList(source.Name, line.NullSeparated, paths, gathered.Error)) return gathered;
    } else if (IsFolder(source.Name)) {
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
