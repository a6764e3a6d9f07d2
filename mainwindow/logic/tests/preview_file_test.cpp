// SPDX-License-Identifier: MIT
// Where the preview opens the highlighted file: a regular file only, read at
// any position up to the size it had when it was opened, and open for a look
// only, so that another program may save, rename or delete the photo meanwhile.
#include "windowlogic/preview_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/files.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using windowlogic::OpenPreviewFile;

TEST(PreviewFile, ReadsAnyStretchOfTheFileButNothingPastItsEnd) {
  const testsupport::TTempDir folder;
  testsupport::WriteFile(folder / "a.jpg", "0123456789");
  const platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> opened = OpenPreviewFile(folder / "a.jpg");
  ASSERT_TRUE(opened.Ok()) << opened.Failure().Reason;
  const std::unique_ptr<pdfassembly::TByteSource>& file = *opened;
  EXPECT_EQ(file->Size(), 10u);
  struct {
    uint64_t At;
    size_t Count;
    const char* Read;  // null: the read fails
  } cases[] = {
      {0, 3, "012"}, {6, 4, "6789"}, {2, 0, ""}, {10, 0, ""}, {8, 3, nullptr}, {11, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.At) + "+" + std::to_string(c.Count));
    char bytes[8] = {};
    const bool read = file->ReadAt(c.At, bytes, c.Count);
    ASSERT_EQ(read, c.Read != nullptr);
    if (read) {
      EXPECT_EQ(std::string(bytes, c.Count), c.Read);
    }
  }
}

TEST(PreviewFile, OpensNothingButARegularFile) {
  const testsupport::TTempDir folder;
  fs::create_directory(folder / "folder.jpg");
  for (const std::string& path : {folder / "folder.jpg", folder / "missing.jpg", std::string()}) {
    const platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> opened = OpenPreviewFile(path);
    ASSERT_FALSE(opened.Ok()) << path;
    EXPECT_FALSE(opened.Failure().Reason.empty()) << path;
  }
}

// A person may save, rename or delete the photo in another program while the
// dialog previews it; the preview reads on from the file it opened.
TEST(PreviewFile, KeepsNobodyFromChangingRenamingOrDeletingThePhoto) {
  const testsupport::TTempDir folder;
  const std::string path = folder / "a.jpg";
  testsupport::WriteFile(path, "0123456789");
  const platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> opened = OpenPreviewFile(path);
  ASSERT_TRUE(opened.Ok()) << opened.Failure().Reason;
  const std::unique_ptr<pdfassembly::TByteSource>& file = *opened;
  {
    std::ofstream saved(path, std::ios::binary | std::ios::app);
    ASSERT_TRUE(saved.is_open()) << "the photo cannot be written while it is previewed";
    EXPECT_TRUE((saved << "more").flush().good());
  }
  std::error_code error;
  fs::rename(path, folder / "renamed.jpg", error);
  EXPECT_FALSE(error) << "the photo cannot be renamed while it is previewed: " << error.message();
  EXPECT_TRUE(fs::remove(error ? path : folder / "renamed.jpg", error))
      << "the photo cannot be deleted while it is previewed: " << error.message();
  char bytes[10] = {};
  ASSERT_TRUE(file->ReadAt(0, bytes, sizeof bytes));
  EXPECT_EQ(std::string(bytes, sizeof bytes), "0123456789");
}

}  // namespace
