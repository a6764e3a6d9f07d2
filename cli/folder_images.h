// SPDX-License-Identifier: MIT
// The JPEG files a folder named on the command line stands for.
#pragma once

#include <string>
#include <vector>

namespace cli {

// A folder, or one below it, that could not be read, and why.
struct TUnreadableFolder {
  std::string Path;
  std::string Reason;
};

// Appends to images the .jpg and .jpeg files (any letter case) in folder, in
// natural name order; with recursive, those in the folders below too, each
// folder's files and folders in one natural order. Hidden files and folders
// (names beginning with a dot, and what else the system hides) are skipped.
// Symbolic links to folders are followed, but never into a folder already
// entered, so a link loop ends.
// Every folder that cannot be read is added to problems, and the rest listed.
void ListFolderImages(const std::string& folder, bool recursive, std::vector<std::string>& images,
                      std::vector<TUnreadableFolder>& problems);

}  // namespace cli
