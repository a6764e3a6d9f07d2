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

// The path to name in the working folder, spelt "./././name" to the longest
// length a listed path may have.
std::string LongestPathTo(const std::string& name) {
  std::string path = name;
  while (path.size() + 2 <= kLongestListedPath) path.insert(0, "./");
  if (path.size() < kLongestListedPath) path.insert(1, "/");
  return path;
}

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
    // A name as long as a path may be is still taken: "././.../a.jpg".
    {"LongestName", {"--files-from", "list", "-o", "out.pdf"}, LongestPathTo("a.jpg") + "\n", {"a.jpg"}},
    {"LongestNameWithNuls", {"-0", "--files-from", "-", "-o", "out.pdf"}, LongestPathTo("b.jpg"), {"b.jpg"}},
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
    // Without -0 a NUL would cut a path short where the file is opened; the
    // message says on which line, counting blank ones.
    {"NulInNewlineList",
     {"--files-from", "list", "-o", "out.pdf"},
     "a.jpg\0b.jpg\0"s,
     "jpeg-to-pdf-cli: list: line 1: holds a NUL byte; with -0 it is read as a NUL-separated list"},
    {"NulOnStandardInput",
     {"--files-from", "-", "-o", "out.pdf"},
     "a.jpg\n\nb.jpg\nc\0"s,
     "jpeg-to-pdf-cli: standard input: line 4: holds a NUL byte; with -0 it is read as a NUL-separated list"},
    // A name no system call would take: refused with its place in the list.
    {"NameTooLong",
     {"--files-from", "list", "-o", "out.pdf"},
     "a.jpg\n" + std::string(kLongestListedPath + 1, 'x') + "\nb.jpg\n",
     "jpeg-to-pdf-cli: list: line 2: a name longer than the " + std::to_string(kLongestListedPath) + " " +
         kPathLengthUnit + " a path may have"},
    {"NameTooLongWithNuls",
     {"-0", "--files-from", "-", "-o", "out.pdf"},
     "a.jpg\0\0"s + std::string(kLongestListedPath + 1, 'x'),
     "jpeg-to-pdf-cli: standard input: entry 3: a name longer than the " + std::to_string(kLongestListedPath) + " " +
         kPathLengthUnit + " a path may have"},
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

// A list cut into pieces anywhere gives the same paths, and the same refusal,
// as the whole list: a name or a CR LF may be split between two readings.
struct TSplitCase {
  const char* Name;
  std::string List;
  char Separator;
  cli::TListConventions Conventions;
  std::vector<std::string> Paths;  // those before the refusal, if any
  std::string Error = {};          // empty: the list is taken
};

std::ostream& operator<<(std::ostream& out, const TSplitCase& c) { return out << c.Name; }

class PathListPieces : public testing::TestWithParam<TSplitCase> {};

// Feeds c.List to a splitter in the given pieces; answers the paths and the
// error.
std::pair<std::vector<std::string>, std::string> Split(const TSplitCase& c, const std::vector<size_t>& cuts) {
  cli::TPathListSplitter splitter(c.Separator, c.Conventions);
  std::vector<std::string> paths;
  platform::TResult<void> taken;
  size_t from = 0;
  for (const size_t cut : cuts) {
    if (taken) taken = splitter.Take(std::string_view(c.List).substr(from, cut - from), paths);
    from = cut;
  }
  if (taken) taken = splitter.Finish(paths);
  return {paths, taken ? std::string() : taken.Failure().Reason};
}

TEST_P(PathListPieces, SameWhereverCut) {
  const TSplitCase& c = GetParam();
  const std::pair<std::vector<std::string>, std::string> expected{c.Paths, c.Error};
  EXPECT_EQ(Split(c, {c.List.size()}), expected) << "whole";
  for (size_t cut = 0; cut <= c.List.size(); ++cut) {
    EXPECT_EQ(Split(c, {cut, c.List.size()}), expected) << "cut at " << cut;
  }
  std::vector<size_t> everyByte;
  for (size_t end = 1; end <= c.List.size(); ++end) everyByte.push_back(end);
  EXPECT_EQ(Split(c, everyByte), expected) << "a byte at a time";
}

constexpr cli::TListConventions kFourBytes{.LongestPath = 4};
constexpr cli::TListConventions kFourBytesCrLf{.CrLfLineEnds = true, .LongestPath = 4};
constexpr cli::TListConventions kTwoUtf16Units{.LongestPath = 2, .LengthInUtf16 = true};

const TSplitCase kSplitCases[] = {
    {"Lines", "a b\n\nc\r\n d\n", '\n', kFourBytes, {"a b", "c\r", " d"}},
    {"Nuls", "a\nb\0\0c\0"s, '\0', kFourBytes, {"a\nb", "c"}},
    {"CrLfLines", "abcd\r\n\r\nef\r\r\n", '\n', kFourBytesCrLf, {"abcd", "ef\r"}},
    {"NulInALine",
     "a\nbc\nd\0e\nf\n"s,
     '\n',
     kFourBytes,
     {"a", "bc"},
     "line 3: holds a NUL byte; with -0 it is read as a NUL-separated list"},
    {"LongestTaken",
     "abcd\nabcde\n",
     '\n',
     kFourBytes,
     {"abcd"},
     "line 2: a name longer than the 4 bytes a path may have"},
    {"LastNameTooLong",
     "ab\0abcde"s,
     '\0',
     kFourBytes,
     {"ab"},
     "entry 2: a name longer than the 4 bytes a path may have"},
    // With CR LF line ends the CR is no part of the name.
    {"CrNotCounted",
     "abcd\r\nabcde\r\n",
     '\n',
     kFourBytesCrLf,
     {"abcd"},
     "line 2: a name longer than the 4 bytes a path may have"},
    // UTF-16 code units: two for a character outside the BMP, one for any other.
    {"Utf16Units",
     "\xC3\xA9\xE2\x82\xAC\n\xF0\x9F\x98\x80\nx\xF0\x9F\x98\x80\n",
     '\n',
     kTwoUtf16Units,
     {"\xC3\xA9\xE2\x82\xAC", "\xF0\x9F\x98\x80"},
     "line 3: a name longer than the 2 characters a path may have"},
};

INSTANTIATE_TEST_SUITE_P(Lists, PathListPieces, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<TSplitCase>& info) { return std::string(info.param.Name); });

// A list is refused as soon as what has come of it shows it unusable, before
// the rest, which may never end, is read.
TEST(PathListSplitter, RefusesBeforeTheEnd) {
  std::vector<std::string> paths;
  cli::TPathListSplitter nul('\n', kFourBytes);
  const platform::TResult<void> withNul = nul.Take("a\n\0"s, paths);
  ASSERT_FALSE(withNul.Ok());
  EXPECT_EQ(withNul.Failure().Reason, "line 2: holds a NUL byte; with -0 it is read as a NUL-separated list");
  // A name without an end: at most one byte past the longest path (a CR
  // that may yet end the line) is held before the refusal.
  cli::TPathListSplitter endless('\0', kFourBytes);
  EXPECT_TRUE(endless.Take("abcde", paths).Ok());
  const platform::TResult<void> tooLong = endless.Take("f", paths);
  ASSERT_FALSE(tooLong.Ok());
  EXPECT_EQ(tooLong.Failure().Reason, "entry 1: a name longer than the 4 bytes a path may have");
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
