// SPDX-License-Identifier: MIT
// The program run with whole command lines: exit status, every line on
// standard error, and the document compared with the library's for the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "testsupport/files.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/temp_folder.h"

namespace clitest {
namespace {

constexpr const char* kTryHelp = "Try 'jpeg-to-pdf-cli --help' for more information.";
constexpr const char* kMarginsFillTheLargestPage =
    "jpeg-to-pdf-cli: --margin: the left and right margins, and the top and bottom ones, must come to less than "
    "200in (14400pt) without --page-size: pages are at most 200in (14400pt) a side";

struct TCommandCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TImageFolder
  int Status;
  std::vector<std::string> ErrorLines;
  // When Status is 0: the images whose library document Output must hold.
  // Every other file (and Output too, when Status is not 0) keeps its bytes.
  std::vector<std::string> Pages = {};
  std::string Output = "out.pdf";
};

std::ostream& operator<<(std::ostream& out, const TCommandCase& c) { return out << c.Name; }

class CommandLine : public testing::TestWithParam<TCommandCase> {};

// Whether text is UTF-8 throughout: only such names reach a Windows program.
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    const unsigned char second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F)) {
      return false;
    }
    i += length;
  }
  return true;
}

TEST_P(CommandLine, StatusMessagesAndDocument) {
  const TCommandCase& c = GetParam();
  if (!kNamesMayBeAnyBytes && !std::ranges::all_of(c.Args, IsUtf8)) {
    GTEST_SKIP() << "names here are Unicode: bytes that are not UTF-8 cannot be passed";
  }
  TImageFolder folder;
  const std::vector<std::string> namesBefore = folder.Names();
  std::map<std::string, std::string> expected = folder.Contents();

  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path()});

  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  EXPECT_EQ(run.Stdout, "");
  if (c.Status == 0) {
    expected[c.Output] = folder.LibraryDocument(c.Pages);
    testsupport::ExpectReadersAccept(folder / c.Output, static_cast<int>(c.Pages.size()));
  }
  EXPECT_TRUE(folder.Contents() == expected)
      << (c.Status == 0 ? "the document differs from the library's, or another file changed" : "a file changed");
  // Nothing stray beside the output, whatever the outcome.
  EXPECT_EQ(folder.Names(), namesBefore);
}

const TCommandCase kCommandCases[] = {
    // Written: the same bytes as the library's, however the options are spelled.
    {"TwoImages", {"-o", "out.pdf", "a.jpg", "b.jpg"}, 0, {}, {"a.jpg", "b.jpg"}},
    {"LongOutputOption", {"--output", "out.pdf", "b.jpg", "a.jpg"}, 0, {}, {"b.jpg", "a.jpg"}},
    {"LongOutputWithEquals", {"--output=out.pdf", "a.jpg"}, 0, {}, {"a.jpg"}},
    {"OutputAttachedToShortOption", {"-oout.pdf", "a.jpg"}, 0, {}, {"a.jpg"}},
    {"OutputAfterTheImages", {"a.jpg", "b.jpg", "-o", "out.pdf"}, 0, {}, {"a.jpg", "b.jpg"}},
    {"OptionsBundled", {"-0o", "out.pdf", "a.jpg"}, 0, {}, {"a.jpg"}},
    {"SameImageTwice", {"-o", "out.pdf", "a.jpg", "a.jpg"}, 0, {}, {"a.jpg", "a.jpg"}},
    {"ImagePathThroughFolder", {"-o", "out.pdf", "sub/../a.jpg"}, 0, {}, {"a.jpg"}},

    // Every unusable image, in list order, and nothing written.
    {"MissingImage",
     {"-o", "out.pdf", "a.jpg", "missing.jpg"},
     1,
     {std::string("jpeg-to-pdf-cli: missing.jpg: ") + kNoSuchFile}},
    {"EveryUnusableImageReported",
     {"-o", "out.pdf", "a.jpg", "notes.txt", "arith.jpg", "missing.jpg"},
     1,
     {"jpeg-to-pdf-cli: notes.txt: not a JPEG file",
      "jpeg-to-pdf-cli: arith.jpg: arithmetic-coded sequential JPEG (SOF9), which this program does not embed",
      std::string("jpeg-to-pdf-cli: missing.jpg: ") + kNoSuchFile}},
    // A folder named on the command line stands for its JPEGs; one without any
    // is most likely a mistake.
    {"FolderWithoutImages", {"-o", "out.pdf", "a.jpg", "sub"}, 2, {"jpeg-to-pdf-cli: sub: no images found"}},
    {"EmptyImagePath", {"-o", "out.pdf", "a.jpg", ""}, 1, {"jpeg-to-pdf-cli: : empty path"}},
    // '-' alone is standard input; a file of that name is reached as "./-".
    {"FileNamedDashByItsFolder", {"-o", "out.pdf", "./-"}, 1, {std::string("jpeg-to-pdf-cli: ./-: ") + kNoSuchFile}},
    {"ControlCharactersEscaped",
     {"-o", "out.pdf", "line\nbreak\x1b[2J.jpg"},
     1,
     {std::string("jpeg-to-pdf-cli: line\\nbreak\\x1b[2J.jpg: ") + kInvalidName}},
    // Bytes that are not UTF-8 would show as something else, or not at all;
    // C1 controls (here CSI) steer some terminals. Valid UTF-8 is shown as it is.
    {"BytesThatAreNotUtf8Escaped",
     {"-o", "out.pdf", "caf\xe9.jpg", "caf\xc3\xa9 \xf0\x9f\x93\xb7.jpg", "\xff\xfe.jpg", "\xc0\xae.jpg",
      "\xed\xa0\x80.jpg", "\xf4\x90\x80\x80.jpg", "cut\xe2\x82",
      "\xc2\x9b"
      "2J.jpg"},
     1,
     {"jpeg-to-pdf-cli: caf\\xe9.jpg: No such file or directory",
      "jpeg-to-pdf-cli: caf\xc3\xa9 \xf0\x9f\x93\xb7.jpg: No such file or directory",
      "jpeg-to-pdf-cli: \\xff\\xfe.jpg: No such file or directory",
      "jpeg-to-pdf-cli: \\xc0\\xae.jpg: No such file or directory",
      "jpeg-to-pdf-cli: \\xed\\xa0\\x80.jpg: No such file or directory",
      "jpeg-to-pdf-cli: \\xf4\\x90\\x80\\x80.jpg: No such file or directory",
      "jpeg-to-pdf-cli: cut\\xe2\\x82: No such file or directory",
      "jpeg-to-pdf-cli: \\xc2\\x9b2J.jpg: No such file or directory"}},
    // "-o album.pdf *" run again: the album is among the images.
    {"OutputAmongTheImages",
     {"-o", "out.pdf", "a.jpg", "out.pdf", "./out.pdf", "b.jpg"},
     1,
     {"jpeg-to-pdf-cli: out.pdf: is the output named by -o, not an image",
      "jpeg-to-pdf-cli: ./out.pdf: is the output named by -o, not an image"}},

    // The output cannot be created or written: its cause, and status 3.
    {"OutputIsAListedImage",
     {"-o", "a.jpg", "b.jpg", "a.jpg"},
     3,
     {"jpeg-to-pdf-cli: a.jpg: would overwrite the listed image a.jpg"}},
    {"OutputIsAFolder", {"-o", "sub", "a.jpg"}, 3, {std::string("jpeg-to-pdf-cli: sub: ") + kIsAFolder}},
    // "-o *.jpg": the shell made the first photo the output. Only a PDF
    // document or an empty file is replaced, unless --force is given.
    {"OutputIsAPhotoNotListed",
     {"-o", "a.jpg", "b.jpg"},
     3,
     {"jpeg-to-pdf-cli: a.jpg: is not a PDF document; not replaced (use --force to replace it)"}},
    {"OutputIsAText",
     {"-o", "notes.txt", "a.jpg"},
     3,
     {"jpeg-to-pdf-cli: notes.txt: is not a PDF document; not replaced (use --force to replace it)"}},
    {"OutputIsAnEmptyFile", {"-o", "empty.pdf", "a.jpg"}, 0, {}, {"a.jpg"}, "empty.pdf"},
    {"ForceReplacesAnyFile", {"--force", "-o", "notes.txt", "b.jpg"}, 0, {}, {"b.jpg"}, "notes.txt"},
    {"ForceAfterTheImages", {"-o", "grey.jpg", "a.jpg", "--force"}, 0, {}, {"a.jpg"}, "grey.jpg"},
    {"ForceStillKeepsAListedImage",
     {"--force", "-o", "a.jpg", "b.jpg", "a.jpg"},
     3,
     {"jpeg-to-pdf-cli: a.jpg: would overwrite the listed image a.jpg"}},
    {"OutputInMissingFolder",
     {"-o", "nowhere/out.pdf", "a.jpg"},
     3,
     {std::string("jpeg-to-pdf-cli: nowhere/out.pdf: ") + kNoSuchFolder}},

    // Usage errors.
    {"NoArguments", {}, 2, {"jpeg-to-pdf-cli: no output file named (-o OUTPUT.pdf)", kTryHelp}},
    {"NoOutput", {"a.jpg"}, 2, {"jpeg-to-pdf-cli: no output file named (-o OUTPUT.pdf)", kTryHelp}},
    {"NoImages", {"-o", "out.pdf"}, 2, {"jpeg-to-pdf-cli: no images named", kTryHelp}},
    {"OutputNamedTwice",
     {"-o", "out.pdf", "-o", "other.pdf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: the output file is named more than once", kTryHelp}},
    {"EmptyOutput", {"-o", "", "a.jpg"}, 2, {"jpeg-to-pdf-cli: the output file name is empty", kTryHelp}},
    {"OutputOptionWithoutValue", {"a.jpg", "-o"}, 2, {"jpeg-to-pdf-cli: option '-o' needs a value", kTryHelp}},
    {"FilesFromWithoutValue",
     {"-o", "out.pdf", "--files-from"},
     2,
     {"jpeg-to-pdf-cli: option '--files-from' needs a value", kTryHelp}},
    {"UnknownLongOption",
     {"--bogus", "-o", "out.pdf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: unknown option '--bogus'", kTryHelp}},
    {"UnknownShortOption", {"-o", "out.pdf", "-x", "a.jpg"}, 2, {"jpeg-to-pdf-cli: unknown option '-x'", kTryHelp}},
    {"ImageNamedLikeAnOption", {"-o", "out.pdf", "-a.jpg"}, 2, {"jpeg-to-pdf-cli: unknown option '-a'", kTryHelp}},
    {"ValueGivenToAFlag",
     {"--null=yes", "-o", "out.pdf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: option '--null' takes no value", kTryHelp}},
    {"ValueGivenToForce",
     {"--force=yes", "-o", "notes.txt", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: option '--force' takes no value", kTryHelp}},
    {"MissingList",
     {"-o", "out.pdf", "--files-from", "missing.txt"},
     2,
     {std::string("jpeg-to-pdf-cli: missing.txt: ") + kNoSuchFile, kTryHelp}},
    // Layout values that cannot be: said at once, before any image is read.
    {"UnknownPaperSize",
     {"-o", "out.pdf", "--page-size", "A7", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --page-size 'A7' (expected A0 to A6, B0 to B6, Letter, Legal, Tabloid, Ledger, or"
      " WxH with mm, cm, in or pt up to 200in, e.g. 210x297mm; -portrait or -landscape may follow)",
      kTryHelp}},
    {"PaperSizeWithoutUnit",
     {"-o", "out.pdf", "--page-size=210x297", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --page-size '210x297' (expected A0 to A6, B0 to B6, Letter, Legal, Tabloid,"
      " Ledger, or WxH with mm, cm, in or pt up to 200in, e.g. 210x297mm; -portrait or -landscape may follow)",
      kTryHelp}},
    {"NegativeMargin",
     {"-o", "out.pdf", "--page-size", "A4", "--margin", "-5mm", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --margin '-5mm' (expected a length of 0 or more with mm, cm, in or pt, e.g. 10mm; or "
      "two (top and bottom, left"
      " and right) or four (top, right, bottom, left) with commas, e.g. 10mm,20mm)",
      kTryHelp}},
    {"MarginLeavesNoRoom",
     {"-o", "out.pdf", "--page-size", "A4", "--margin", "105mm", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: the margin leaves no room for the photos on the page", kTryHelp}},
    {"AbsurdMargin",
     {"-o", "out.pdf", "--margin", "1000in", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --margin '1000in' (expected a length of 0 or more with mm, cm, in or pt, e.g. 10mm; or "
      "two (top and bottom, left"
      " and right) or four (top, right, bottom, left) with commas, e.g. 10mm,20mm)",
      kTryHelp}},
    // Pages are 1pt to 200in a side: what the options alone make outside is refused.
    {"PaperRoundsToZero",
     {"-o", "out.pdf", "--page-size", "0.00001x0.00001mm", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --page-size '0.00001x0.00001mm' (expected each side from 1pt to 200in (14400pt))",
      kTryHelp}},
    {"PaperSideBelowOnePoint",
     {"-o", "out.pdf", "--page-size", "0.3x297mm", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --page-size '0.3x297mm' (expected each side from 1pt to 200in (14400pt))", kTryHelp}},
    {"PaperSideAbove200in",
     {"-o", "out.pdf", "--page-size", "10x200.5in", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --page-size '10x200.5in' (expected each side from 1pt to 200in (14400pt))", kTryHelp}},
    {"MarginWithoutPaperFillsTheLargestPage",
     {"-o", "out.pdf", "--margin", "100in", "a.jpg"},
     2,
     {kMarginsFillTheLargestPage, kTryHelp}},
    // Opposite sides add up (one side alone is taken: layout_options_test).
    {"MarginsOfOppositeSidesFillTheLargestPage",
     {"-o", "out.pdf", "--margin", "7000pt,0,7500pt,0", "a.jpg"},
     2,
     {kMarginsFillTheLargestPage, kTryHelp}},
    {"DpiZero",
     {"-o", "out.pdf", "--dpi", "0", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --dpi '0' (expected auto or a number from 1 to 65535)", kTryHelp}},
    {"UnknownFit",
     {"-o", "out.pdf", "--page-size", "A4", "--fit=stretch", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --fit 'stretch' (expected into, fill, exact, shrink or enlarge)", kTryHelp}},
    {"ThreeMargins",
     {"-o", "out.pdf", "--margin", "1mm,2mm,3mm", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --margin '1mm,2mm,3mm' (expected a length of 0 or more with mm, cm, in or pt, e.g. "
      "10mm; or two (top and bottom, left"
      " and right) or four (top, right, bottom, left) with commas, e.g. 10mm,20mm)",
      kTryHelp}},
    {"MarginWithAnEmptySide",
     {"-o", "out.pdf", "--margin", "1mm,", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --margin '1mm,' (expected a length of 0 or more with mm, cm, in or pt, e.g. 10mm; or "
      "two (top and bottom, left"
      " and right) or four (top, right, bottom, left) with commas, e.g. 10mm,20mm)",
      kTryHelp}},
    // The paper may stand either way: side margins wider than its short side leave no room.
    {"SideMarginsLeaveNoRoom",
     {"-o", "out.pdf", "--page-size", "A4", "--margin", "0,110mm", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: the margin leaves no room for the photos on the page", kTryHelp}},
    {"UnknownRotation",
     {"-o", "out.pdf", "--rotate", "45", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --rotate '45' (expected 0, 90, 180 or 270)", kTryHelp}},
    {"NegativeRotation",
     {"-o", "out.pdf", "--rotate=-90", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --rotate '-90' (expected 0, 90, 180 or 270)", kTryHelp}},
    {"ValueGivenToIgnoreOrientation",
     {"--ignore-orientation=yes", "-o", "out.pdf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: option '--ignore-orientation' takes no value", kTryHelp}},
    // A mistyped long option names the one meant.
    {"MistypedOptionChangedLetter",
     {"--page-sise", "A4", "-o", "out.pdf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: unknown option '--page-sise'; did you mean '--page-size'?", kTryHelp}},
    {"MistypedOptionSwappedLetters",
     {"--ouptut=out.pdf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: unknown option '--ouptut'; did you mean '--output'?", kTryHelp}},
    {"MistypedOptionLetterLeftOut",
     {"-o", "out.pdf", "--recusive", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: unknown option '--recusive'; did you mean '--recursive'?", kTryHelp}},
    {"OptionCutShort",
     {"-o", "out.pdf", "--ignore", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: unknown option '--ignore'; did you mean '--ignore-orientation'?", kTryHelp}},
    {"OptionCutShortBeginsTwo",
     {"-o", "out.pdf", "--d", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: unknown option '--d'", kTryHelp}},
    {"FitWithoutPaper",
     {"-o", "out.pdf", "--fit", "fill", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: --fit needs a --page-size", kTryHelp}},
    // Document texts are UTF-8 or refused: a Latin-1 byte, an overlong
    // form, a surrogate, a sequence cut short.
    {"TitleNotUtf8",
     {"-o", "out.pdf", "--title", "caf\xe9", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --title: the text is not valid UTF-8", kTryHelp}},
    {"AuthorNotUtf8",
     {"-o", "out.pdf", "--author=\xc0\xaf", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --author: the text is not valid UTF-8", kTryHelp}},
    {"SubjectNotUtf8",
     {"-o", "out.pdf", "--subject",
      "a\xed\xa0\x80"
      "b",
      "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --subject: the text is not valid UTF-8", kTryHelp}},
    {"KeywordsNotUtf8",
     {"-o", "out.pdf", "--keywords", "tea, \xe2\x82", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --keywords: the text is not valid UTF-8", kTryHelp}},
    {"UnknownSortOrder",
     {"-o", "out.pdf", "--sort", "size", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: invalid --sort 'size' (expected name, date or none)", kTryHelp}},
    {"ListIsAFolder",
     {"-o", "out.pdf", "--files-from=sub"},
     2,
     {std::string("jpeg-to-pdf-cli: sub: ") + kIsAFolder, kTryHelp}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<TCommandCase>& info) { return std::string(info.param.Name); });

// A file whose name begins with a dash is reached after "--".
TEST(CommandLineNames, DashedImageAfterDoubleDash) {
  TImageFolder folder;
  std::filesystem::copy_file(folder / "a.jpg", folder / "-a.jpg");
  const TProgramRun run = RunProgram({.Args = {"-o", "out.pdf", "--", "-a.jpg", "b.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument({"-a.jpg", "b.jpg"}));
}

TEST(CommandLineAnswers, HelpGoesToStandardOutput) {
  const TProgramRun run = RunProgram({.Args = {"-o", "out.pdf", "--help", "--bogus"}});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(run.Stdout.starts_with(kHelpBegins)) << run.Stdout;
  // The manual's headings are in capitals ("EXIT STATUS").
  std::string help = run.Stdout;
  std::ranges::transform(help, help.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* option :
       {"--output", "--files-from", "--null", "--force", "--version", "exit status", "exif orientation", "hard link"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineAnswers, VersionIsTheProjectVersion) {
  const TProgramRun run = RunProgram({.Args = {"--version"}});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Stdout, std::string("jpeg-to-pdf-cli ") + JPEG_TO_PDF_VERSION + "\n");
}

// Messages that cannot be written: a help or version that did not reach its
// reader is a failure, said on standard error; a problem line that cannot be
// written is lost, and the status, already not 0, still tells the failure.
struct TBrokenStreamCase {
  const char* Name;
  std::vector<std::string> Args;
  TStreamEnd Stdout;
  TStreamEnd Stderr;
  int Status;
  std::vector<std::string> ErrorLines;  // when standard error is a file
};

std::ostream& operator<<(std::ostream& out, const TBrokenStreamCase& c) { return out << c.Name; }

class BrokenStream : public testing::TestWithParam<TBrokenStreamCase> {};

TEST_P(BrokenStream, FailureIsSaidAndTheStatusIsNotZero) {
  const TBrokenStreamCase& c = GetParam();
  TImageFolder folder;
  const auto before = folder.Contents();
  const TProgramRun run =
      RunProgram({.Args = c.Args, .Folder = folder.Path(), .StdoutEnd = c.Stdout, .StderrEnd = c.Stderr});
  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  EXPECT_TRUE(folder.Contents() == before) << "a file changed";
}

constexpr TStreamEnd kFile = TStreamEnd::File, kFull = TStreamEnd::Full, kClosed = TStreamEnd::Closed,
                     kInvalid = TStreamEnd::Invalid;

const TBrokenStreamCase kBrokenStreamCases[] = {
    {"HelpIntoAFullOutput",
     {"--help"},
     kFull,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoSpace}},
    {"HelpIntoAClosedOutput",
     {"--help"},
     kClosed,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream}},
    {"VersionIntoAFullOutput",
     {"--version"},
     kFull,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoSpace}},
    {"VersionIntoAClosedOutput",
     {"--version"},
     kClosed,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream}},
    // A dry run's report is its whole answer: lost, the run has failed.
    {"DryRunIntoAFullOutput",
     {"-n", "-o", "out.pdf", "a.jpg"},
     kFull,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoSpace}},
    {"DryRunIntoAClosedOutput",
     {"-n", "-o", "out.pdf", "a.jpg"},
     kClosed,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream}},
    {"JsonDryRunIntoAClosedOutput",
     {"--json", "-n", "-o", "out.pdf", "a.jpg"},
     kClosed,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream}},
    // A document for standard output with none to go to: nothing is written
    // anywhere else, not even a file named "standard output".
    {"DocumentIntoAClosedOutput",
     {"-o", "-", "a.jpg"},
     kClosed,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoOutputForTheDocument}},
    // The launcher hands over INVALID_HANDLE_VALUE, as a Windows program may
    // be started with. Wine 8 turns it into no handle, and POSIX has no such
    // value, so here this row tries what the one above does; the value itself
    // is tried in process by the platform's Windows tests.
    {"DocumentIntoAnInvalidOutput",
     {"-o", "-", "a.jpg"},
     kInvalid,
     kFile,
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoOutputForTheDocument}},
    {"HelpWithNowhereToSayIt", {"--help"}, kFull, kClosed, 3, {}},
    {"UnusableImageIntoAFullErrorStream", {"-o", "out.pdf", "a.jpg", "missing.jpg"}, kFile, kFull, 1, {}},
    {"UsageErrorIntoAClosedErrorStream", {"--bogus"}, kFile, kClosed, 2, {}},
    {"OutputFailureIntoAClosedErrorStream", {"-o", "notes.txt", "a.jpg"}, kClosed, kClosed, 3, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenStream, testing::ValuesIn(kBrokenStreamCases),
                         [](const testing::TestParamInfo<TBrokenStreamCase>& info) {
                           return std::string(info.param.Name);
                         });

// A document for standard output that the shell sends into a file: written
// there as into a pipe, unless the file is one of the listed photos, which
// it would destroy (a forgotten "-o -" with ">> a.jpg", or "1<> a.jpg"): that
// is refused as for a named output, before anything is written.
struct TOutputFileCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TImageFolder
  const char* StdoutFile;         // the folder's file standard output goes to
  bool InPlace;                   // opened as "1<>" does, else as ">>"
  int Status;
  std::vector<std::string> ErrorLines;
  // When Status is 0: the images of the document that follows the file's
  // old bytes.
  std::vector<std::string> Pages = {};
};

std::ostream& operator<<(std::ostream& out, const TOutputFileCase& c) { return out << c.Name; }

class OutputIntoFile : public testing::TestWithParam<TOutputFileCase> {};

TEST_P(OutputIntoFile, AListedPhotoIsRefusedAnyOtherFileWritten) {
  const TOutputFileCase& c = GetParam();
  TImageFolder folder;
  std::map<std::string, std::string> expected = folder.Contents();
  const TProgramRun run = RunProgram(
      {.Args = c.Args, .Folder = folder.Path(), .StdoutFile = folder / c.StdoutFile, .StdoutInPlace = c.InPlace});
  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  if (c.Status == 0) expected[c.StdoutFile] += folder.LibraryDocument(c.Pages);
  EXPECT_TRUE(folder.Contents() == expected) << "a file changed";
}

const TOutputFileCase kOutputFileCases[] = {
    {"AppendedToAListedPhoto",
     {"-o", "-", "a.jpg", "b.jpg"},
     "a.jpg",
     false,
     3,
     {"jpeg-to-pdf-cli: standard output: would overwrite the listed image a.jpg"}},
    {"OverwritingAListedPhotoInPlace",
     {"-o", "-", "b.jpg", "./a.jpg"},
     "a.jpg",
     true,
     3,
     {"jpeg-to-pdf-cli: standard output: would overwrite the listed image ./a.jpg"}},
    {"DryRunIntoAListedPhoto",
     {"-n", "-o", "-", "a.jpg"},
     "a.jpg",
     false,
     3,
     {"jpeg-to-pdf-cli: standard output: would overwrite the listed image a.jpg"}},
    {"AppendedToAFileNotListed", {"-o", "-", "a.jpg", "b.jpg"}, "notes.txt", false, 0, {}, {"a.jpg", "b.jpg"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OutputIntoFile, testing::ValuesIn(kOutputFileCases),
                         [](const testing::TestParamInfo<TOutputFileCase>& info) {
                           return std::string(info.param.Name);
                         });

// Folders another user made, tried as an ordinary user, since root may write
// anywhere: one the user may not write into is refused; one the user may
// write into but not list (a drop box, mode 0333) takes the document.
struct TFolderCase {
  const char* Name;
  std::filesystem::perms Mode;
  int Status;
  std::vector<std::string> ErrorLines;
  std::vector<std::string> Environment = {};  // for the program with test hooks
};

std::ostream& operator<<(std::ostream& out, const TFolderCase& c) { return out << c.Name; }

class OutputFolderAsUser : public testing::TestWithParam<TFolderCase> {};

TEST_P(OutputFolderAsUser, WritableFolderTakesTheDocument) {
  namespace fs = std::filesystem;
  const TFolderCase& c = GetParam();
  if (!kCanRunAsAnotherUser) GTEST_SKIP() << "no other user to run as here";
  TImageFolder folder;
  fs::create_directory(folder / "folder");
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(folder / "folder", c.Mode);
  for (const char* image : {"a.jpg", "b.jpg"}) {
    fs::permissions(folder / image, fs::perms::others_read, fs::perm_options::add);
  }
  const TProgramRun run = RunProgram({.Program = HookedCliProgram(),
                                      .Args = {"-o", "folder/out.pdf", "a.jpg", "b.jpg"},
                                      .Folder = folder.Path(),
                                      .Environment = c.Environment,
                                      .Unprivileged = true});
  if (run.ExitStatus == 127) GTEST_SKIP() << "cannot run as user 65534 here";
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  if (c.Status == 0) {
    EXPECT_TRUE(testsupport::ReadFile(folder / "folder/out.pdf") == folder.LibraryDocument({"a.jpg", "b.jpg"}));
    EXPECT_EQ(testsupport::NamesIn(folder / "folder"), std::vector<std::string>{"out.pdf"});
  } else {
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
  }
}

const TFolderCase kFolderCases[] = {
    {"NotWritable",
     std::filesystem::perms::owner_all | std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
     3,
     {"jpeg-to-pdf-cli: folder/out.pdf: Permission denied"}},
    {"DropBox",
     std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec | std::filesystem::perms::group_write |
         std::filesystem::perms::group_exec | std::filesystem::perms::others_write |
         std::filesystem::perms::others_exec,
     0,
     {}},
    // Where unnamed files are refused, the document is written under a
    // hidden name, and renamed, in a folder it cannot list.
    {"DropBoxWithoutUnnamedFiles",
     std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec | std::filesystem::perms::group_write |
         std::filesystem::perms::group_exec | std::filesystem::perms::others_write |
         std::filesystem::perms::others_exec,
     0,
     {},
     {"CLI_TEST_NO_UNNAMED_FILES=1"}},
};

INSTANTIATE_TEST_SUITE_P(Folders, OutputFolderAsUser, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<TFolderCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace clitest
