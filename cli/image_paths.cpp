// Gathering the image paths.
#include "image_paths.h"

#include "file_identity.h"
#include "path_list.h"

namespace cli {

// The file identity comes from the system's room (file_identity.h).
bool NameOneFile(const std::string& a, const std::string& b) { return SameFile(a, b); }

bool GatherImagePaths(const TCommandLine& line, std::vector<std::string>& paths, std::string& error) {
  for (const TPathSource& source : line.Sources) {
    if (!source.IsList) {
      paths.push_back(source.Name);
    } else if (source.Name != "-" && NameOneFile(line.Output, source.Name)) {
      // The document would replace the list it was made from.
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
