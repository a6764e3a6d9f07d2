// SPDX-License-Identifier: MIT
// A folder of images to run the program in, and the library's document for a
// list, to compare the program's output with.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "testsupport/temp_folder.h"

namespace clitest {

// The bytes an existing output holds before a run; a failed run must keep them.
inline const std::string kOldDocument = "%PDF-1.2 the old document\n";

// A fresh folder holding:
//   a.jpg (40 x 30), b.jpg (progressive, 50 x 20), grey.jpg (greyscale),
//   arith.jpg (an arithmetic-coded frame), notes.txt (text), empty.pdf (empty),
//   sub/ (a folder), out.pdf (kOldDocument).
class TImageFolder {
 public:
  TImageFolder();
  std::string Path() const { return dir_.Path().string(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }
  std::vector<std::string> Names() const { return dir_.Names(); }
  // Every file of the folder (not below it) with its bytes, by name.
  std::map<std::string, std::string> Contents() const;
  // What ConvertJpegsToPdf writes for images (names in this folder).
  std::string LibraryDocument(const std::vector<std::string>& images) const;

 private:
  testsupport::TTempDir dir_;
};

// A fresh folder tree whose JPEGs each have a size of their own, so that a
// document shows their order.
class TPhotoTree {
 public:
  // Makes a JPEG at the relative path (and the folders to it), of a size no
  // other has; answers its full path.
  std::string Photo(const std::string& relative);
  std::string operator/(const std::string& relative) const { return dir_ / relative; }
  const testsupport::TTempDir& Dir() const { return dir_; }

 private:
  testsupport::TTempDir dir_;
  size_t made_ = 0;
};

// What ConvertJpegsToPdf writes for paths.
std::string LibraryDocument(const std::vector<std::string>& paths);

}  // namespace clitest
