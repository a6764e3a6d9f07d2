// SPDX-License-Identifier: MIT
// --outline: a bookmark per photo, under one per folder, read back with
// mutool and checked with qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "testsupport/files.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/shell.h"

namespace clitest {
namespace {

using testsupport::Quoted;
using testsupport::RunCommand;

struct TOutlineCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TPhotoTree, with "-o out.pdf --outline" added
  std::string Stdin;              // a tree photo standard input reads, if any
  // mutool's listing: a tab per level, the title quoted, the page it opens.
  std::vector<std::string> Bookmarks;
  int Pages;
  std::string Folder = "";  // the tree's folder it runs in, when not its top
  std::string Pwd = "";     // the tree's folder the shell says it is in ($PWD), if any
};

std::ostream& operator<<(std::ostream& out, const TOutlineCase& c) { return out << c.Name; }

class Outline : public testing::TestWithParam<TOutlineCase> {};

TEST_P(Outline, BookmarksAsReadersList) {
  const TOutlineCase& c = GetParam();
  TPhotoTree tree;
  for (const char* photo :
       {"a.jpg", "b.jpg", "photos/IMG_2.jpg", "photos/IMG_10.jpg", "photos/2024/x.jpg", "photos/2025/y.jpeg",
        "other/z.jpg", "caf\xc3\xa9.jpg", "names/a\\b.jpg", "names/g\\h/c.jpg"}) {
    tree.Photo(photo);
  }
  std::filesystem::create_directory_symlink("photos/2024", tree / "link");
  std::vector<std::string> args = c.Args;
  for (const std::string& tail : {std::string("-o"), tree / "out.pdf", std::string("--outline")}) {
    args.push_back(tail);
  }
  const std::string stdinBytes = c.Stdin.empty() ? "" : testsupport::ReadFile(tree / c.Stdin);
  std::vector<std::string> environment;
  if (!c.Pwd.empty()) environment.push_back("PWD=" + tree / c.Pwd);
  const TProgramRun run =
      RunProgram({.Args = args, .Folder = tree / c.Folder, .Stdin = stdinBytes, .Environment = environment});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  testsupport::ExpectReadersAccept(tree / "out.pdf", c.Pages);

  const auto listed = RunCommand("mutool show " + Quoted(tree / "out.pdf") + " outline");
  ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
  std::vector<std::string> bookmarks;
  for (const std::string& line : Lines(listed.Output)) {
    // "|\t\t\"x.jpg\"\t#page=3&view=Fit": the mark before the first tab says open or leaf.
    bookmarks.push_back(line.substr(line.find('\t')));
  }
  EXPECT_EQ(bookmarks, c.Bookmarks);
}

const TOutlineCase kOutlineCases[] = {
    {"OnePerPhotoByFileName",
     {"a.jpg", "photos/IMG_2.jpg", "b.jpg"},
     "",
     {"\t\"a.jpg\"\t#page=1&view=Fit", "\t\"IMG_2.jpg\"\t#page=2&view=Fit", "\t\"b.jpg\"\t#page=3&view=Fit"},
     3},
    {"FolderHoldsItsPhotos",
     {"a.jpg", "photos", "b.jpg"},
     "",
     {"\t\"a.jpg\"\t#page=1&view=Fit", "\t\"photos\"\t#page=2&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=2&view=Fit",
      "\t\t\"IMG_10.jpg\"\t#page=3&view=Fit", "\t\"b.jpg\"\t#page=4&view=Fit"},
     4},
    {"FoldersBelowNested",
     {"-r", "photos/", "other"},
     "",
     {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"2024\"\t#page=1&view=Fit", "\t\t\t\"x.jpg\"\t#page=1&view=Fit",
      "\t\t\"2025\"\t#page=2&view=Fit", "\t\t\t\"y.jpeg\"\t#page=2&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=3&view=Fit",
      "\t\t\"IMG_10.jpg\"\t#page=4&view=Fit", "\t\"other\"\t#page=5&view=Fit", "\t\t\"z.jpg\"\t#page=5&view=Fit"},
     5},
    {"StandardInputByName",
     {"a.jpg", "-"},
     "b.jpg",
     {"\t\"a.jpg\"\t#page=1&view=Fit", "\t\"standard input\"\t#page=2&view=Fit"},
     2},
    {"NotAsciiTitle", {"caf\xc3\xa9.jpg"}, "", {"\t\"caf\xc3\xa9.jpg\"\t#page=1&view=Fit"}, 1},
    // Only slashes part names here: a backslash is one of a name's bytes
    // (mutool shows it doubled).
    {"BackslashInAName",
     {"-r", "names"},
     "",
     {"\t\"names\"\t#page=1&view=Fit", "\t\t\"a\\\\b.jpg\"\t#page=1&view=Fit", "\t\t\"g\\\\h\"\t#page=2&view=Fit",
      "\t\t\t\"c.jpg\"\t#page=2&view=Fit"},
     2},
    // "." and ".." go by the name of the folder they lead to.
    {"DotByTheFoldersName",
     {"-r", "."},
     "",
     {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"2024\"\t#page=1&view=Fit", "\t\t\t\"x.jpg\"\t#page=1&view=Fit",
      "\t\t\"2025\"\t#page=2&view=Fit", "\t\t\t\"y.jpeg\"\t#page=2&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=3&view=Fit",
      "\t\t\"IMG_10.jpg\"\t#page=4&view=Fit"},
     4,
     "photos"},
    {"DotDotByTheFoldersName",
     {".."},
     "",
     {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=1&view=Fit", "\t\t\"IMG_10.jpg\"\t#page=2&view=Fit"},
     2,
     "photos/2024"},
    {"DotsAfterNames",
     {"2024/..", "2025/."},
     "",
     {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=1&view=Fit", "\t\t\"IMG_10.jpg\"\t#page=2&view=Fit",
      "\t\"2025\"\t#page=3&view=Fit", "\t\t\"y.jpeg\"\t#page=3&view=Fit"},
     3,
     "photos"},
    // The shell came into the folder through a link: named as it shows it.
    {"DotByTheShellsName",
     {"."},
     "",
     {"\t\"link\"\t#page=1&view=Fit", "\t\t\"x.jpg\"\t#page=1&view=Fit"},
     1,
     "link",
     "link"},
    // link/.. is photos, not the folder holding the link: the folder whose
    // photos the bookmark holds.
    {"DotDotBeyondALink",
     {"link/.."},
     "",
     {"\t\"photos\"\t#page=1&view=Fit", "\t\t\"IMG_2.jpg\"\t#page=1&view=Fit", "\t\t\"IMG_10.jpg\"\t#page=2&view=Fit"},
     2},
};

INSTANTIATE_TEST_SUITE_P(Cases, Outline, testing::ValuesIn(kOutlineCases),
                         [](const testing::TestParamInfo<TOutlineCase>& info) { return std::string(info.param.Name); });

// A title that is not ASCII is a UTF-16 text string; the outline objects
// follow every other, and the document opens showing them.
TEST(OutlineObjects, Utf16TitleAfterTheOtherObjects) {
  TPhotoTree tree;
  const std::string photo = tree.Photo("caf\xc3\xa9.jpg");
  const TProgramRun run =
      RunProgram({.Args = {"--outline", "--title", "T", "--page-size", "A4", "-o", tree / "out.pdf", photo}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  const std::string document = testsupport::ReadFile(tree / "out.pdf");
  EXPECT_NE(document.find("/Title <FEFF00630061006600E9002E006A00700067>"), std::string::npos);
  EXPECT_NE(document.find("/Outlines 7 0 R\n/PageMode /UseOutlines\n"), std::string::npos);
  // Catalog, page tree, page, image, content, information, outline root, one item.
  EXPECT_NE(document.find("\n8 0 obj\n<<\n/Title <FEFF"), std::string::npos);
  EXPECT_NE(document.find("/Size 9\n"), std::string::npos);
  const auto check = RunCommand("qpdf --check " + Quoted(tree / "out.pdf"));
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
}

}  // namespace
}  // namespace clitest
