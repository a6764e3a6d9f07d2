// Gathering the image paths.
#include "image_paths.h"

#include "file_identity.h"
#include "path_list.h"

namespace cli {
namespace {

// Whether the output names the same file as the path list at listName, by any
// spelling: the document would replace the list it was made from.
bool OutputIsList(const std::string& output, const std::string& listName) {
  return SameFile(listName, output);
}

}  // namespace

bool GatherImagePaths(const TCommandLine& line, std::vector<std::string>& paths, std::string& error) {
  for (const TPathSource& source : line.Sources) {
    if (!source.IsList) {
      paths.push_back(source.Name);
    } else if (source.Name != "-" && OutputIsList(line.Output, source.Name)) {
      error = source.Name + ": is the output; the document would replace the list it is made from";
      return false;
    } else if (!ReadPathList(source.Name, line.NullSeparated, paths, error)) {
      return false;
    }
  }
  // An empty list (a search that found nothing) must not replace a document
  // with an empty one.
  if (paths.empty()) {
    error = "no images listed";
    return false;
  }
  return true;
}

}  // namespace cli
