// SPDX-License-Identifier: MIT
// Gathering the image paths named on the command line and in its lists.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "folder_images.h"

namespace cli {

// What the sources came to.
struct TGatheredImages {
  std::vector<std::string> Paths;
  // Folders that could not be read; the images of the rest are in Paths.
  std::vector<TFolderProblem> FolderProblems;
  // Why nothing can be made of the sources (a usage error), e.g. a list that
  // cannot be read; empty when Paths can be converted.
  std::string Error;
  // A folder that was read and holds no JPEG file (then nothing is converted).
  std::string EmptyFolder;
};

// The images of every source in command-line order, folders standing for the
// JPEG files in them, then put in the order asked for.
TGatheredImages GatherImagePaths(const TCommandLine& line);

// Whether two paths name one existing file, by any spelling (hard and symbolic
// links, "./", folders through links).
bool NameOneFile(const std::string& a, const std::string& b);

}  // namespace cli
