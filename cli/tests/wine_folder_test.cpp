// SPDX-License-Identifier: MIT
// Folders named on the command line, as only the Windows build has to show
// them, run under Wine: names in any script listed in natural order and
// printed with Windows' separator, entries with the hidden or system
// attribute skipped, --sort date by the files' times, a link loop ended, and
// the bookmarks of folders named by their own names.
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
#include "testsupport/posix/shell.h"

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

struct TWindowsOutlineCase {
  const char* Name;
  std::string Folder;  // the tree's folder it runs in
  std::vector<std::string> Args;
  // mutool's listing: a tab per level, the title quoted, the page it opens.
  std::vector<std::string> Bookmarks;
};

std::ostream& operator<<(std::ostream& out, const TWindowsOutlineCase& c) { return out << c.Name; }

class WindowsOutline : public testing::TestWithParam<TWindowsOutlineCase> {};

// Folders' bookmarks as Windows names them: both separators part names, and
// "." and ".." go by the name of the folder they lead to.
TEST_P(WindowsOutline, FoldersByTheirNames) {
  const TWindowsOutlineCase& c = GetParam();
  TPhotoTree tree;
  tree.Photo("photos/IMG_2.jpg");
  tree.Photo("photos/2024/x.jpg");
  std::vector<std::string> args = c.Args;
  for (const char* tail : {"-o", "out.pdf", "--outline"}) args.push_back(tail);
  const TProgramRun run = RunProgram({.Args = args, .Folder = tree / c.Folder});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  const std::string document = tree / (c.Folder.empty() ? "out.pdf" : c.Folder + "/out.pdf");
  const auto listed = testsupport::RunCommand("mutool show " + testsupport::Quoted(document) + " outline");
  ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
  std::vector<std::string> bookmarks;
  for (const std::string& line : Lines(listed.Output)) bookmarks.push_back(line.substr(line.find('\t')));
  EXPECT_EQ(bookmarks, c.Bookmarks);
}

const std::vector<std::string> kPhotosBelow = {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"2024\"\t#page=1&view=Fit",
                                               "\t\t\t\"x.jpg\"\t#page=1&view=Fit",
                                               "\t\t\"IMG_2.jpg\"\t#page=2&view=Fit"};

const TWindowsOutlineCase kWindowsOutlineCases[] = {
    {"DotByTheFoldersName", "photos", {"-r", "."}, kPhotosBelow},
    {"DotDotByTheFoldersName",
     "photos/2024",
     {".."},
     {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=1&view=Fit"}},
    {"BackslashesPartNames", "", {"-r", "photos\\2024\\..\\"}, kPhotosBelow},
    {"FolderAfterABackslash",
     "",
     {"photos\\2024\\"},
     {"\t\"2024\"\t#page=1&view=Fit", "\t\t\"x.jpg\"\t#page=1&view=Fit"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowsOutline, testing::ValuesIn(kWindowsOutlineCases),
                         [](const testing::TestParamInfo<TWindowsOutlineCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace clitest
