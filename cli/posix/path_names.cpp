// SPDX-License-Identifier: MIT
// Paths on POSIX systems: slashes part them, and a folder named "." or ".."
// is named as cd names it, from the shell's current folder ($PWD).
#include "path_names.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_identity.h"

namespace cli {
namespace {

// The last name of path, its trailing slashes left out; "/" for the root.
std::string LastName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.find_last_of('/');
  if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
  return std::string(path.substr(slash + 1));
}

// The current folder as the shell names it: $PWD, where that is the current
// folder (it may have come through links), else as the system names it.
std::string CurrentFolder() {
  const char* shells = std::getenv("PWD");
  if (shells != nullptr && shells[0] == '/' && platform::SameFile(shells, ".")) return shells;
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

// path from the root, its "." and ".." worked out name by name as cd works
// them out: ".." takes away the name before it, wherever a link led.
std::string LogicalPath(const std::string& path) {
  const std::string whole = path.starts_with('/') ? path : CurrentFolder() + "/" + path;
  std::vector<std::string_view> names;
  for (size_t at = 0; at < whole.size();) {
    const size_t end = std::min(whole.find('/', at), whole.size());
    const std::string_view name(whole.data() + at, end - at);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    at = end + 1;
  }
  std::string logical;
  for (const std::string_view name : names) (logical += '/') += name;
  return logical.empty() ? "/" : logical;
}

}  // namespace

std::string_view PathSeparators() { return "/"; }

std::string FolderName(const std::string& path) {
  const std::string last = LastName(path);
  if (last != "." && last != "..") return last;
  const std::string logical = LogicalPath(path);
  if (platform::SameFile(logical, path)) return LastName(logical);
  // A link on the way leads elsewhere than the names say: the folder itself.
  std::error_code error;
  const std::filesystem::path physical = std::filesystem::canonical(path, error);
  return error ? last : LastName(physical.string());
}

}  // namespace cli
