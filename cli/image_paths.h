// Gathering the image paths named on the command line and in its lists.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace cli {

// The images of every source in command-line order; false with error set when a
// list cannot be read or nothing at all is listed.
bool GatherImagePaths(const TCommandLine& line, std::vector<std::string>& paths, std::string& error);

// Whether two paths name one existing file, by any spelling (hard and symbolic
// links, "./", folders through links).
bool NameOneFile(const std::string& a, const std::string& b);

}  // namespace cli
