// SPDX-License-Identifier: MIT
// Image paths read from lists (--files-from), newline- or NUL-separated, from a
// file or from standard input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "path_list.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

using namespace std::string_literals;

struct TListCase {
  const char* Name;
  std::vector<std::string> Args;  // the list is "list" or "-" (then Stdin holds it)
  std::string List;
  std::vector<std::string> Pages;  // the document's images, in order
};

std::ostream& operator<<(std::ostream& out, const TListCase& c) { return out << c.Name; }

class FilesFrom : public testing::TestWithParam<TListCase> {};

TEST_P(FilesFrom, ListedImagesBecomeThePages) {
  const TListCase& c = GetParam();
  TImageFolder folder;
  testsupport::WriteFile(folder / "list", c.List);
  // A file name holding a newline, as only a NUL-separated list can give it.
  if (kNamesMayHoldNewlines) {
    std::filesystem::copy_file(folder / "b.jpg", folder / "new\nline.jpg");
  } else if (std::ranges::any_of(c.Pages,
                                 [](const std::string& page) { return page.find('\n') != std::string::npos; })) {
    GTEST_SKIP() << "no name here can hold a newline";
  }

  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path(), .Stdin = c.List});

  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument(c.Pages))
      << "out.pdf differs from the library's";
}

const TListCase kListCases[] = {
    {"NewlinesFromFile", {"--files-from", "list", "-o", "out.pdf"}, "a.jpg\nb.jpg\n", {"a.jpg", "b.jpg"}},
    {"NewlinesFromStandardInput", {"--files-from=-", "-o", "out.pdf"}, "b.jpg\na.jpg\n", {"b.jpg", "a.jpg"}},
    {"LastLineWithoutNewline", {"--files-from", "list", "-o", "out.pdf"}, "a.jpg\nb.jpg", {"a.jpg", "b.jpg"}},
    {"BlankLinesSkipped", {"--files-from", "list", "-o", "out.pdf"}, "\na.jpg\n\n\nb.jpg\n\n", {"a.jpg", "b.jpg"}},
    {"NulsFromFile", {"-0", "--files-from", "list", "-o", "out.pdf"}, "a.jpg\0b.jpg\0"s, {"a.jpg", "b.jpg"}},
    {"NulsFromStandardInput",
     {"--null", "--files-from", "-", "-o", "out.pdf"},
     "b.jpg\0new\nline.jpg\0a.jpg\0"s,
     {"b.jpg", "new\nline.jpg", "a.jpg"}},
    {"NulsWithoutFinalNul", {"-0", "--files-from", "list", "-o", "out.pdf"}, "a.jpg\0b.jpg"s, {"a.jpg", "b.jpg"}},
    {"NullOptionAfterTheList", {"--files-from", "list", "-o", "out.pdf", "-0"}, "a.jpg\0a.jpg\0"s, {"a.jpg", "a.jpg"}},
    // Images from the command line and from lists, in the order they are named.
    {"ImagesAroundTheList",
     {"b.jpg", "--files-from", "list", "a.jpg", "-o", "out.pdf"},
     "a.jpg\nb.jpg\n",
     {"b.jpg", "a.jpg", "b.jpg", "a.jpg"}},
    {"ListGivenTwice",
     {"--files-from", "list", "--files-from", "list", "-o", "out.pdf"},
     "a.jpg\nb.jpg\n",
     {"a.jpg", "b.jpg", "a.jpg", "b.jpg"}},
};

INSTANTIATE_TEST_SUITE_P(Lists, FilesFrom, testing::ValuesIn(kListCases),
                         [](const testing::TestParamInfo<TListCase>& info) { return std::string(info.param.Name); });

// Lists that cannot give images: usage errors, nothing written.
struct TBadListCase {
  const char* Name;
  std::vector<std::string> Args;
  std::string List;  // as the file "list" and as standard input
  std::string Error;
};

std::ostream& operator<<(std::ostream& out, const TBadListCase& c) { return out << c.Name; }

class BadList : public testing::TestWithParam<TBadListCase> {};

TEST_P(BadList, IsAUsageError) {
  const TBadListCase& c = GetParam();
  TImageFolder folder;
  testsupport::WriteFile(folder / "list", c.List);
  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path(), .Stdin = c.List});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(Lines(run.Stderr),
            (std::vector<std::string>{c.Error, "Try 'jpeg-to-pdf-cli --help' for more information."}));
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

const TBadListCase kBadListCases[] = {
    // Without -0 a NUL would cut a path short where the file is opened.
    {"NulInNewlineList",
     {"--files-from", "list", "-o", "out.pdf"},
     "a.jpg\0b.jpg\0"s,
     "jpeg-to-pdf-cli: list: holds NUL bytes; with -0 it is read as a NUL-separated list"},
    {"NulOnStandardInput",
     {"--files-from", "-", "-o", "out.pdf"},
     "a.jpg\0"s,
     "jpeg-to-pdf-cli: standard input: holds NUL bytes; with -0 it is read as a NUL-separated list"},
    // A photo named where its list belongs, whatever the separator.
    {"ListIsAPhoto",
     {"--files-from", "a.jpg", "-o", "out.pdf"},
     "",
     "jpeg-to-pdf-cli: a.jpg: is a JPEG file, not a list of names"},
    {"NulSeparatedListIsAPhoto",
     {"-0", "--files-from=b.jpg", "-o", "out.pdf"},
     "",
     "jpeg-to-pdf-cli: b.jpg: is a JPEG file, not a list of names"},
    {"PhotoOnStandardInput",
     {"--files-from", "-", "-o", "out.pdf"},
     "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00"s,
     "jpeg-to-pdf-cli: standard input: is a JPEG file, not a list of names"},
    // A search that found nothing must not replace the old document.
    {"EmptyList", {"--files-from", "-", "-o", "out.pdf"}, "", "jpeg-to-pdf-cli: no images listed"},
    {"OnlyBlankLines", {"--files-from", "list", "-o", "out.pdf"}, "\n\n", "jpeg-to-pdf-cli: no images listed"},
    // The document must not replace the list it is made from, by any spelling.
    {"ListIsTheOutput",
     {"--files-from", "list", "-o", "./list"},
     "a.jpg\n",
     "jpeg-to-pdf-cli: list: is the output; the document would replace the list it is made from"},
};

INSTANTIATE_TEST_SUITE_P(Lists, BadList, testing::ValuesIn(kBadListCases),
                         [](const testing::TestParamInfo<TBadListCase>& info) { return std::string(info.param.Name); });

// An unusable image from a list is named as the list spells it.
TEST(FilesFromProblems, UnusableListedImagesNamedAsListed) {
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = {"-0", "--files-from", "-", "-o", "out.pdf"},
                                      .Folder = folder.Path(),
                                      .Stdin = "a.jpg\0 a.jpg\0a.jpg\r\0"s});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(Lines(run.Stderr), (std::vector<std::string>{std::string("jpeg-to-pdf-cli:  a.jpg: ") + kNoSuchFile,
                                                         std::string("jpeg-to-pdf-cli: a.jpg\\x0d: ") + kInvalidName}));
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

TEST(PathListSplit, EntriesInOrderWithoutEmptyOnes) {
  EXPECT_EQ(cli::SplitPathList("", '\n'), std::vector<std::string>{});
  EXPECT_EQ(cli::SplitPathList("\n\n", '\n'), std::vector<std::string>{});
  EXPECT_EQ(cli::SplitPathList("a b\n\nc\r\n d", '\n'), (std::vector<std::string>{"a b", "c\r", " d"}));
  EXPECT_EQ(cli::SplitPathList("a\nb\0c\0\0"s, '\0'), (std::vector<std::string>{"a\nb", "c"}));
}

// Windows lists end lines with CR LF: the CR belongs to the line end, and a
// line of nothing else is blank; a CR elsewhere stays.
TEST(PathListSplit, CrLfLineEnds) {
  EXPECT_EQ(cli::SplitPathList("a b\r\n\r\nc\n\r\rd\r\ne\r", '\n', true),
            (std::vector<std::string>{"a b", "c", "\r\rd", "e"}));
  EXPECT_EQ(cli::SplitPathList("a\r\r\n", '\n', true), std::vector<std::string>{"a\r"});
}

}  // namespace
}  // namespace clitest
