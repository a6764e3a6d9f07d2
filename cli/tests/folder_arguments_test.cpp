// SPDX-License-Identifier: MIT
// Folders named on the command line: their JPEG files in natural name order,
// the folders below with -r, and --sort over the whole list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "natural_order.h"
#include "program_runner.h"
#include "testsupport/files.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/temp_folder.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

TEST(NaturalOrder, NumbersByValueLettersWithoutCase) {
  const std::vector<std::string> sorted = {"A1", "a1b", "a2", "a10", "IMG_2", "img_09", "IMG_10", "z"};
  for (size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_TRUE(cli::NaturalLess(sorted[i], sorted[i + 1])) << sorted[i] << " before " << sorted[i + 1];
    EXPECT_FALSE(cli::NaturalLess(sorted[i + 1], sorted[i])) << sorted[i + 1] << " after " << sorted[i];
  }
  EXPECT_FALSE(cli::NaturalLess("a1", "a1"));
  // Names alike but for case or leading zeros still have one order.
  EXPECT_NE(cli::NaturalLess("IMG_1", "img_1"), cli::NaturalLess("img_1", "IMG_1"));
  EXPECT_NE(cli::NaturalLess("a01", "a1"), cli::NaturalLess("a1", "a01"));
}

TEST(FolderArgument, JpegFilesInNaturalNameOrder) {
  TPhotoTree tree;
  const std::string a2 = tree.Photo("photos/a2.jpg"), a10 = tree.Photo("photos/a10.jpg"),
                    capitalA1 = tree.Photo("photos/A1.jpg"), a1b = tree.Photo("photos/a1b.jpg"),
                    upperCase = tree.Photo("photos/B.JPEG");
  tree.Photo("photos/.hidden.jpg");
  tree.Photo("photos/inner/c.jpg");  // below: taken only with -r
  testsupport::WriteFile(tree / "photos/notes.txt", "not a picture\n");
  fs::copy_file(a2, tree / "photos/a2.jpg.bak");

  const TProgramRun run = RunProgram({.Args = {"-o", tree / "out.pdf", tree / "photos"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "out.pdf") == LibraryDocument({capitalA1, a1b, a2, a10, upperCase}))
      << "the pages are not A1, a1b, a2, a10, B";
}

// -r descends into every folder below, files and folders in one natural
// order; a link back up is not followed round again, hidden folders are skipped.
TEST(FolderArgument, RecursiveEndsAtALinkLoop) {
  TPhotoTree tree;
  const std::string x1 = tree.Photo("top/x1.jpg"), y = tree.Photo("top/sub/y.jpg"), z2 = tree.Photo("top/z2.jpg"),
                    deep = tree.Photo("top/sub/deeper/w.jpg");
  tree.Photo("top/.hidden/z.jpg");
  fs::create_directory_symlink("..", tree / "top/sub/loop");
  fs::create_directory_symlink(tree / "top", tree / "top/sub/deeper/up");

  const TProgramRun run = RunProgram({.Args = {"-r", "-o", tree / "out.pdf", tree / "top"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "out.pdf") == LibraryDocument({deep, y, x1, z2}))
      << "expected top/sub/deeper/w, top/sub/y, top/x1, top/z2";

  const TProgramRun flat = RunProgram({.Args = {"-o", tree / "flat.pdf", tree / "top"}});
  ASSERT_EQ(flat.ExitStatus, 0) << flat.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "flat.pdf") == LibraryDocument({x1, z2}));
}

TEST(SortOption, NameAndDateOverTheWholeList) {
  TPhotoTree tree;
  const std::string a10 = tree.Photo("a10.jpg"), a2 = tree.Photo("a2.jpg"), b = tree.Photo("b.jpg");
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(a10, now - std::chrono::hours(1));
  fs::last_write_time(a2, now - std::chrono::hours(3));
  fs::last_write_time(b, now - std::chrono::hours(2));

  const TProgramRun byName = RunProgram({.Args = {"--sort", "name", "-o", tree / "name.pdf", b, a10, a2}});
  ASSERT_EQ(byName.ExitStatus, 0) << byName.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "name.pdf") == LibraryDocument({a2, a10, b}));

  const TProgramRun byDate = RunProgram({.Args = {"--sort=date", "-o", tree / "date.pdf", b, a10, a2}});
  ASSERT_EQ(byDate.ExitStatus, 0) << byDate.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "date.pdf") == LibraryDocument({a2, b, a10}));

  const TProgramRun asGiven = RunProgram({.Args = {"-o", tree / "given.pdf", b, a10, a2}});
  ASSERT_EQ(asGiven.ExitStatus, 0) << asGiven.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "given.pdf") == LibraryDocument({b, a10, a2}));
}

// An APP1 segment whose EXIF directory gives DateTimeOriginal ("YYYY:MM:DD HH:MM:SS").
std::string ExifDateTaken(const std::string& taken) {
  const testsupport::TTiffBytes tiff(false);
  // Header (8 bytes), IFD0 at 8 pointing to the EXIF directory at 26, the date at 44.
  std::string bytes = tiff.Header(8);
  bytes += tiff.Short(1) + tiff.Entry(0x8769, testsupport::kLongType, 26) + tiff.Long(0);
  bytes += tiff.Short(1) + tiff.Entry(0x9003, 2, 20, tiff.Long(44)) + tiff.Long(0);
  bytes += taken + std::string(1, '\0');
  return testsupport::Segment(0xFFE1, testsupport::ExifSignature() + bytes);
}

// The date taken comes before the file's time: a photo copied last but taken
// first sorts first.
TEST(SortOption, DateTakenBeforeModificationTime) {
  TPhotoTree tree;
  const std::string copiedFirst = tree.Photo("copied-first.jpg"), takenLast = tree.Photo("taken-last.jpg"),
                    copiedLast = tree.Photo("copied-last.jpg");
  std::string bytes = testsupport::ReadFile(takenLast);
  bytes.insert(2, ExifDateTaken("2099:12:31 23:59:59"));
  testsupport::WriteFile(takenLast, bytes);
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(takenLast, now - std::chrono::hours(5));
  fs::last_write_time(copiedFirst, now - std::chrono::hours(3));
  fs::last_write_time(copiedLast, now - std::chrono::hours(1));

  const TProgramRun run =
      RunProgram({.Args = {"--sort", "date", "-o", tree / "out.pdf", takenLast, copiedLast, copiedFirst}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(tree / "out.pdf") == LibraryDocument({copiedFirst, copiedLast, takenLast}));
}

// A date EXIF marks unknown (blanks with or without colons, or zeros) does
// not count: such a photo sorts by its file's time, here the latest.
TEST(SortOption, UnknownDateTakenFallsBackToModificationTime) {
  for (const std::string& unknown :
       {std::string("    :  :     :  :  "), std::string(19, ' '), std::string("0000:00:00 00:00:00")}) {
    TPhotoTree tree;
    const std::string older = tree.Photo("older.jpg"), undated = tree.Photo("undated.jpg");
    std::string bytes = testsupport::ReadFile(undated);
    bytes.insert(2, ExifDateTaken(unknown));
    testsupport::WriteFile(undated, bytes);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(older, now - std::chrono::hours(3));
    fs::last_write_time(undated, now - std::chrono::hours(1));

    const TProgramRun run = RunProgram({.Args = {"--sort", "date", "-o", tree / "out.pdf", undated, older}});
    ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
    EXPECT_TRUE(testsupport::ReadFile(tree / "out.pdf") == LibraryDocument({older, undated})) << "'" << unknown << "'";
  }
}

// A folder below that cannot be read is named; the rest is still checked (an
// unusable image there is reported too), and nothing is written. Root reads
// every folder, so this runs as an ordinary user.
TEST(FolderArgument, UnreadableSubfolderNamedRestChecked) {
  TPhotoTree tree;
  tree.Photo("top/a.jpg");
  tree.Photo("top/locked/b.jpg");
  tree.Photo("top/open/c.jpg");
  testsupport::WriteFile(tree / "top/open/d.jpg", "not a picture\n");
  testsupport::WriteFile(tree / "out.pdf", "%PDF-1.2 the old document\n");
  for (const auto& entry : fs::recursive_directory_iterator(tree.Dir().Path())) {
    fs::permissions(entry.path(), entry.is_directory() ? fs::perms::all : fs::perms::all & ~fs::perms::others_exec);
  }
  fs::permissions(tree.Dir().Path(), fs::perms::all);
  fs::permissions(tree / "top/locked", fs::perms::owner_all);

  const TProgramRun run =
      RunProgram({.Args = {"-r", "-o", "out.pdf", "top"}, .Folder = tree / "", .Unprivileged = true});
  if (run.ExitStatus == 127) GTEST_SKIP() << "cannot run as user 65534 here";
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(Lines(run.Stderr), (std::vector<std::string>{"jpeg-to-pdf-cli: top/locked: Permission denied",
                                                         "jpeg-to-pdf-cli: top/open/d.jpg: not a JPEG file"}));
  EXPECT_EQ(testsupport::ReadFile(tree / "out.pdf"), "%PDF-1.2 the old document\n");
  EXPECT_EQ(testsupport::NamesIn(tree.Dir().Path()), (std::vector<std::string>{"out.pdf", "top"}));
}

}  // namespace
}  // namespace clitest
