// Gathering the image paths.
#include "image_paths.h"

#include "path_list.h"

namespace cli {

bool GatherImagePaths(const TCommandLine& line, std::vector<std::string>& paths, std::string& error) {
  for (const TPathSource& source : line.Sources) {
    if (!source.IsList) {
      paths.push_back(source.Name);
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
