// Whether two paths name one file, as each system tells files apart.
#pragma once

#include <string>

namespace cli {

// True when both paths exist and name the same file, by any spelling (links,
// "./", case where the file system ignores it); false otherwise.
bool SameFile(const std::string& first, const std::string& second);

}  // namespace cli
