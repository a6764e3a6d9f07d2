// SPDX-License-Identifier: MIT
// Gathering the image paths named on the command line and in its lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "folder_images.h"
#include "platform/result.h"
#include "spooled_input.h"

namespace cli {

// What the sources came to.
struct TGatheredImages {
  std::vector<std::string> Paths;
  // Folders that could not be read; the images of the rest are in Paths.
  std::vector<TUnreadableFolder> UnreadableFolders;
  // A folder that was read and holds no JPEG file (then nothing is converted).
  std::string EmptyFolder;
  // The folders named as arguments, as named.
  std::vector<std::string> Folders;
  // The photo named '-', copied from standard input; its path is in Paths.
  std::shared_ptr<TSpooledInput> StandardInput;

  // How messages name the image at path: "standard input" for the photo
  // read from there, else the path itself.
  std::string Shown(const std::string& path) const;
};

// Gathers into gathered the images of every source in command-line order,
// folders standing for the JPEG files in them, then puts them in the order
// asked for. Fails with the usage error's reason when nothing can be made of
// the sources (a list that cannot be read, no images at all); what was
// gathered until then stays in gathered.
[[nodiscard]] platform::TResult<void> GatherImagePaths(const TCommandLine& line, TGatheredImages& gathered);

}  // namespace cli
