// SPDX-License-Identifier: MIT
// Folders named on the command line, as only the Windows build has to show
// them, run under Wine: names in any script listed in natural order and
// printed with Windows' separator, entries with the hidden or system
// attribute skipped, --sort date by the files' times, and a link loop ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

// Sets a Windows attribute ("+h" hidden, "+s" system) of the entry at the
// relative path in tree, with Windows' own attrib under Wine, which keeps it
// where Wine reads it back (an extended attribute of the host's file).
void SetAttribute(const TPhotoTree& tree, const std::string& attribute, const std::string& relative) {
  const TProgramRun run = RunProgram({.Program = "attrib.exe", .Args = {attribute, relative}, .Folder = tree / ""});
  if (run.ExitStatus != 0) throw std::runtime_error("attrib " + attribute + " " + relative + " failed");
}

// Sets the modification time of path to hours before now.
void ModifiedHoursAgo(const std::string& path, int hours) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours));
}

struct TWindowsFolderCase {
  const char* Name;
  // Makes the tree; answers the photos the document must hold, in order.
  std::function<std::vector<std::string>(TPhotoTree&)> Make;
  std::vector<std::string> Args;  // run in the tree's folder
  int Status = 0;
  std::vector<std::string> ErrorLines = {};
};

std::ostream& operator<<(std::ostream& out, const TWindowsFolderCase& c) { return out << c.Name; }

class WindowsFolder : public testing::TestWithParam<TWindowsFolderCase> {};

TEST_P(WindowsFolder, ListsWhatAWindowsUserSees) {
  const TWindowsFolderCase& c = GetParam();
  TPhotoTree tree;
  const std::vector<std::string> pages = c.Make(tree);
  testsupport::WriteFile(tree / "out.pdf", kOldDocument);
  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = tree / ""});
  EXPECT_EQ(run.ExitStatus, c.Status) << run.Stderr;
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  if (c.Status == 0) {
    EXPECT_TRUE(testsupport::ReadFile(tree / "out.pdf") == LibraryDocument(pages))
        << "the pages are not the photos expected, in their order";
  } else {
    EXPECT_EQ(testsupport::ReadFile(tree / "out.pdf"), kOldDocument);
  }
}

const TWindowsFolderCase kWindowsFolderCases[] = {
    // Numbers in the names by value; then Cyrillic before Han, as their
    // UTF-8 bytes go.
    {"UnicodeNamesInNaturalOrder",
     [](TPhotoTree& tree) {
       const std::string cafe10 = tree.Photo("photos/café 📷 10.jpg"), han = tree.Photo("photos/写真 3.JPEG"),
                         cafe2 = tree.Photo("photos/café 📷 2.jpg"), cyrillic = tree.Photo("photos/Фото 1.jpg");
       testsupport::WriteFile(tree / "photos/Фото 1.txt", "not a picture\n");
       return std::vector<std::string>{cafe2, cafe10, cyrillic, han};
     },
     {"-o", "out.pdf", "photos"}},
    // A path the walk made is printed with Windows' separator, the name as it is.
    {"UnusableUnicodeImageNamedInItsFolder",
     [](TPhotoTree& tree) {
       tree.Photo("photos/Фото 1.jpg");
       testsupport::WriteFile(tree / "photos/café 📷.jpg", "not a picture\n");
       return std::vector<std::string>{};
     },
     {"-o", "out.pdf", "photos"},
     1,
     {"jpeg-to-pdf-cli: photos\\café 📷.jpg: not a JPEG file"}},
    // What Explorer hides is skipped: the hidden and the system attribute, on
    // folders and files, besides names beginning with a dot.
    {"RecursiveSkipsHiddenAndSystemEntries",
     [](TPhotoTree& tree) {
       const std::string a = tree.Photo("top/a.jpg"), b = tree.Photo("top/sub/b.jpg");
       tree.Photo("top/secret/c.jpg");
       tree.Photo("top/system/d.jpg");
       tree.Photo("top/hidden.jpg");
       tree.Photo("top/system.jpg");
       tree.Photo("top/.dot/e.jpg");
       SetAttribute(tree, "+h", "top\\secret");
       SetAttribute(tree, "+s", "top\\system");
       SetAttribute(tree, "+h", "top\\hidden.jpg");
       SetAttribute(tree, "+s", "top\\system.jpg");
       return std::vector<std::string>{a, b};
     },
     {"-r", "-o", "out.pdf", "top"}},
    // Without an EXIF date, the file's modification time (converted to local
    // time) orders the photos.
    {"DateSortByModificationTime",
     [](TPhotoTree& tree) {
       const std::string a = tree.Photo("photos/a.jpg"), b = tree.Photo("photos/b.jpg"), c = tree.Photo("photos/c.jpg");
       ModifiedHoursAgo(a, 2);
       ModifiedHoursAgo(b, 30);
       ModifiedHoursAgo(c, 1);
       return std::vector<std::string>{b, a, c};
     },
     {"--sort", "date", "-o", "out.pdf", "photos"}},
    // Wine shows a host's symbolic link to a folder as that folder; the file
    // id tells that the walk has been there (Wine 8 cannot make a junction or
    // a Windows symbolic link: its mklink fails).
    {"RecursiveEndsAtALinkLoop",
     [](TPhotoTree& tree) {
       const std::string x1 = tree.Photo("top/x1.jpg"), y = tree.Photo("top/sub/y.jpg"),
                         deep = tree.Photo("top/sub/deeper/w.jpg");
       fs::create_directory_symlink("..", tree / "top/sub/loop");
       fs::create_directory_symlink(tree / "top", tree / "top/sub/deeper/up");
       return std::vector<std::string>{deep, y, x1};
     },
     {"-r", "-o", "out.pdf", "top"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowsFolder, testing::ValuesIn(kWindowsFolderCases),
                         [](const testing::TestParamInfo<TWindowsFolderCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace clitest
