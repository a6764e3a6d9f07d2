// Reading a list of image paths from a file or from standard input.
#include "path_list.h"

#include "list_file.h"

namespace cli {
namespace {

// How a list is named in messages: its path, or "standard input".
std::string ListDisplayName(const std::string& listName) {
  return listName == "-" ? "standard input" : listName;
}

}  // namespace

std::vector<std::string> SplitPathList(std::string_view bytes, char separator) {
  std::vector<std::string> paths;
  while (!bytes.empty()) {
    const size_t end = bytes.find(separator);
    const std::string_view entry = bytes.substr(0, end);
    if (!entry.empty()) paths.emplace_back(entry);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return paths;
}

bool ReadPathList(const std::string& listName, bool nullSeparated,
                  std::vector<std::string>& paths, std::string& error) {
  const std::string shown = ListDisplayName(listName);
  std::string bytes, reason;
  if (!ReadListBytes(listName, bytes, reason)) {
    error = shown + ": " + reason;
    return false;
  }
  // A NUL byte would silently cut the path short when the file is opened.
  if (!nullSeparated && bytes.find('\0') != std::string::npos) {
    error = shown + ": holds NUL bytes; with -0 it is read as a NUL-separated list";
    return false;
  }
  std::vector<std::string> listed = SplitPathList(bytes, nullSeparated ? '\0' : '\n');
  paths.insert(paths.end(), std::make_move_iterator(listed.begin()),
               std::make_move_iterator(listed.end()));
  return true;
}

}  // namespace cli
