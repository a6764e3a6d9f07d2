// The program run with whole command lines: exit status, every line on
// standard error, and the document compared with the library's for the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "test_support.h"

namespace clitest {
namespace {

constexpr const char* kTryHelp = "Try 'jpeg-to-pdf-cli --help' for more information.";

struct TCommandCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TImageFolder
  int Status;
  std::vector<std::string> ErrorLines;
  // When Status is 0: the images whose library document out.pdf must hold.
  // Otherwise out.pdf must still hold the old document.
  std::vector<std::string> Pages = {};
};

std::ostream& operator<<(std::ostream& out, const TCommandCase& c) { return out << c.Name; }

class CommandLine : public testing::TestWithParam<TCommandCase> {};

TEST_P(CommandLine, StatusMessagesAndDocument) {
  const TCommandCase& c = GetParam();
  TImageFolder folder;
  const std::vector<std::string> namesBefore = folder.Names();

  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path()});

  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  EXPECT_EQ(run.Stdout, "");
  const std::string written = testsupport::ReadFile(folder / "out.pdf");
  if (c.Status == 0) {
    EXPECT_TRUE(written == folder.LibraryDocument(c.Pages)) << "out.pdf differs from the library's";
    testsupport::ExpectReadersAccept(folder / "out.pdf", static_cast<int>(c.Pages.size()));
  } else {
    EXPECT_EQ(written, kOldDocument);
  }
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
     {"-o", "out.pdf", "grey.jpg", "a.jpg", "notes.txt", "arith.jpg", "sub", "missing.jpg"},
     1,
     {"jpeg-to-pdf-cli: grey.jpg: 1 colour component (greyscale) where 3 or 4 are needed",
      "jpeg-to-pdf-cli: notes.txt: not a JPEG file",
      "jpeg-to-pdf-cli: arith.jpg: arithmetic-coded sequential JPEG (SOF9), which this program does not embed",
      std::string("jpeg-to-pdf-cli: sub: ") + kImageIsAFolder,
      std::string("jpeg-to-pdf-cli: missing.jpg: ") + kNoSuchFile}},
    {"EmptyImagePath",
     {"-o", "out.pdf", "a.jpg", ""},
     1,
     {"jpeg-to-pdf-cli: : empty path"}},
    {"DashIsAnImageNamedDash", {"-o", "out.pdf", "-"}, 1,
     {std::string("jpeg-to-pdf-cli: -: ") + kNoSuchFile}},
    {"ControlCharactersEscaped",
     {"-o", "out.pdf", "line\nbreak\x1b[2J.jpg"},
     1,
     {std::string("jpeg-to-pdf-cli: line\\nbreak\\x1b[2J.jpg: ") + kInvalidName}},

    // The output cannot be created or written: its cause, and status 3.
    {"OutputIsAListedImage",
     {"-o", "a.jpg", "b.jpg", "a.jpg"},
     3,
     {"jpeg-to-pdf-cli: a.jpg: would overwrite the listed image a.jpg"}},
    {"OutputIsAFolder", {"-o", "sub", "a.jpg"}, 3, {std::string("jpeg-to-pdf-cli: sub: ") + kIsAFolder}},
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
    {"OutputToStandardOutput",
     {"-o", "-", "a.jpg"},
     2,
     {"jpeg-to-pdf-cli: the document is written to a named file, not to standard output", kTryHelp}},
    {"OutputOptionWithoutValue", {"a.jpg", "-o"}, 2, {"jpeg-to-pdf-cli: option '-o' needs a value", kTryHelp}},
    {"FilesFromWithoutValue",
     {"-o", "out.pdf", "--files-from"},
     2,
     {"jpeg-to-pdf-cli: option '--files-from' needs a value", kTryHelp}},
    {"UnknownLongOption", {"--bogus", "-o", "out.pdf", "a.jpg"}, 2,
     {"jpeg-to-pdf-cli: unknown option '--bogus'", kTryHelp}},
    {"UnknownShortOption", {"-o", "out.pdf", "-x", "a.jpg"}, 2,
     {"jpeg-to-pdf-cli: unknown option '-x'", kTryHelp}},
    {"ImageNamedLikeAnOption", {"-o", "out.pdf", "-a.jpg"}, 2,
     {"jpeg-to-pdf-cli: unknown option '-a'", kTryHelp}},
    {"ValueGivenToAFlag", {"--null=yes", "-o", "out.pdf", "a.jpg"}, 2,
     {"jpeg-to-pdf-cli: option '--null' takes no value", kTryHelp}},
    {"MissingList",
     {"-o", "out.pdf", "--files-from", "missing.txt"},
     2,
     {std::string("jpeg-to-pdf-cli: missing.txt: ") + kNoSuchFile, kTryHelp}},
    {"ListIsAFolder",
     {"-o", "out.pdf", "--files-from=sub"},
     2,
     {std::string("jpeg-to-pdf-cli: sub: ") + kIsAFolder, kTryHelp}},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<TCommandCase>& info) {
                           return std::string(info.param.Name);
                         });

// A file whose name begins with a dash is reached after "--".
TEST(CommandLineNames, DashedImageAfterDoubleDash) {
  TImageFolder folder;
  std::filesystem::copy_file(folder / "a.jpg", folder / "-a.jpg");
  const TProgramRun run = RunProgram({.Args = {"-o", "out.pdf", "--", "-a.jpg", "b.jpg"},
                                      .Folder = folder.Path()});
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
  for (const char* option : {"--output", "--files-from", "--null", "--version", "exit status"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineAnswers, VersionIsTheProjectVersion) {
  const TProgramRun run = RunProgram({.Args = {"--version"}});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Stdout, std::string("jpeg-to-pdf-cli ") + JPEG_TO_PDF_VERSION + "\n");
}

// Root may write anywhere, so the refusal is tried as an ordinary user.
TEST(CommandLineAsUser, OutputFolderNotWritable) {
  TImageFolder folder;
  if (!kCanRunAsAnotherUser) GTEST_SKIP() << "no other user to run as here";
  std::filesystem::create_directory(folder / "locked");
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(folder / "locked", std::filesystem::perms::owner_all |
                                                      std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec);
  for (const char* image : {"a.jpg", "b.jpg"}) {
    std::filesystem::permissions(folder / image, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
  }
  const TProgramRun run = RunProgram({.Args = {"-o", "locked/out.pdf", "a.jpg", "b.jpg"},
                                      .Folder = folder.Path(),
                                      .Unprivileged = true});
  if (run.ExitStatus == 127) GTEST_SKIP() << "cannot run as user 65534 here";
  EXPECT_EQ(run.ExitStatus, 3);
  EXPECT_EQ(Lines(run.Stderr),
            std::vector<std::string>{"jpeg-to-pdf-cli: locked/out.pdf: Permission denied"});
  EXPECT_FALSE(std::filesystem::exists(folder / "locked/out.pdf"));
}

}  // namespace
}  // namespace clitest
