// SPDX-License-Identifier: MIT
// The image folder the program's tests run in.
#include "cli_fixture.h"

#include <filesystem>
#include <stdexcept>

#include "pdfassembly/convert.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/real_jpeg.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

// The JPEGs are made once per test program and copied into every folder.
const testsupport::TTempDir& Originals() {
  static const testsupport::TTempDir originals;
  // A static's initialiser runs once, so later calls skip the JPEG making; if it throws, the next
  // call tries again.
  static const bool made = [] {
    testsupport::MakeRealJpeg(originals, "a.jpg", 40, 30);
    testsupport::MakeRealJpeg(originals, "b.jpg", 50, 20, "-progressive");
    testsupport::MakeRealJpeg(originals, "grey.jpg", 30, 30, "-grayscale");
    return true;
  }();
  (void)made;
  return originals;
}

}  // namespace

TImageFolder::TImageFolder() {
  for (const char* name : {"a.jpg", "b.jpg", "grey.jpg"}) fs::copy_file(Originals() / name, dir_ / name);
  testsupport::WriteFile(dir_ / "notes.txt", "not a picture\n");
  testsupport::WriteFile(dir_ / "empty.pdf", "");
  // Marker 0xFFC9 is SOF9, the arithmetic-coded sequential frame that the program must report by
  // that name.
  testsupport::WriteFile(dir_ / "arith.jpg", testsupport::PaddedTo(testsupport::JpegHeader(8, 8, 3, 0xFFC9), 300));
  fs::create_directory(dir_ / "sub");
  testsupport::WriteFile(dir_ / "out.pdf", kOldDocument);
}

// The map orders by name, so two snapshots compare equal whatever order the directory is read in;
// sub/ is skipped.
std::map<std::string, std::string> TImageFolder::Contents() const {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
    if (entry.is_regular_file()) {
      contents[entry.path().filename().string()] = testsupport::ReadFile(entry.path().string());
    }
  }
  return contents;
}

std::string TImageFolder::LibraryDocument(const std::vector<std::string>& images) const {
  std::vector<std::string> paths;
  for (const std::string& image : images) paths.push_back(dir_ / image);
  // The qualifier is needed: inside the class the plain name finds this member, which would call
  // itself without end.
  return clitest::LibraryDocument(paths);
}

std::string TPhotoTree::Photo(const std::string& relative) {
  const fs::path path = dir_.Path() / relative;
  fs::create_directories(path.parent_path());
  // The count goes up first, so the photos are 16 x 16, 24 x 24, 32 x 32 and so on.
  const int side = 8 + 8 * static_cast<int>(++made_);
  testsupport::MakeRealJpeg(dir_, "made.jpg", side, side);
  // Moving the file away frees the name made.jpg for the next call.
  fs::rename(dir_ / "made.jpg", path);
  return path.string();
}

std::string LibraryDocument(const std::vector<std::string>& paths) {
  // A folder apart from the images keeps library.pdf out of the names and contents that tests
  // compare afterwards.
  testsupport::TTempDir elsewhere;
  const std::string document = elsewhere / "library.pdf";
  if (pdfassembly::ConvertJpegsToPdf(paths, document) != pdfassembly::crSuccess) {
    throw std::runtime_error("the library refused the reference list");
  }
  return testsupport::ReadFile(document);
}

}  // namespace clitest
