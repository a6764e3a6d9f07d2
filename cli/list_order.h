// SPDX-License-Identifier: MIT
// Putting the gathered images in the order --sort asks for.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

namespace cli {

// Sorts paths, keeping the given order among equals: by natural order of the
// whole path, or by the date each photo was taken (its EXIF DateTimeOriginal,
// else its modification time); None leaves them as given.
void SortImages(std::vector<std::string>& paths, TSortOrder order);

}  // namespace cli
