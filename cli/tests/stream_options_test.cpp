// SPDX-License-Identifier: MIT
// The document written to standard output (-o -) and a photo read from
// standard input ('-'): the same bytes a file would get, the same checks,
// and a refusal where the stream cannot take a document.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "testsupport/files.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/temp_folder.h"

namespace clitest {
namespace {

struct TStreamCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TImageFolder
  std::string StdinFile;          // the folder's file standard input reads, if any
  int Status;
  std::vector<std::string> ErrorLines;
  // When Status is 0: the images of the document expected; on standard
  // output when Output is "-", else in that file.
  std::vector<std::string> Pages = {};
  std::string Output = "-";
  TStreamEnd StdoutEnd = TStreamEnd::File;
  bool StdinClosed = false;
};

std::ostream& operator<<(std::ostream& out, const TStreamCase& c) { return out << c.Name; }

class Streams : public testing::TestWithParam<TStreamCase> {};

TEST_P(Streams, StatusMessagesAndDocument) {
  const TStreamCase& c = GetParam();
  TImageFolder folder;
  std::map<std::string, std::string> expected = folder.Contents();
  const std::vector<std::string> namesBefore = folder.Names();
  // Standard input opened on a folder, as "- < photos" opens it, or given
  // the bytes of a file.
  const bool stdinIsFolder = !c.StdinFile.empty() && std::filesystem::is_directory(folder / c.StdinFile);
  const std::string stdinBytes =
      c.StdinFile.empty() || stdinIsFolder ? "" : testsupport::ReadFile(folder / c.StdinFile);

  const TProgramRun run = RunProgram({.Args = c.Args,
                                      .Folder = folder.Path(),
                                      .Stdin = stdinBytes,
                                      .StdinFile = stdinIsFolder ? folder / c.StdinFile : "",
                                      .StdoutEnd = c.StdoutEnd,
                                      .StdinClosed = c.StdinClosed});

  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(Lines(run.Stderr), c.ErrorLines);
  if (c.Status == 0 && c.Output == "-") {
    EXPECT_TRUE(run.Stdout == folder.LibraryDocument(c.Pages)) << "standard output is not the library's document";
    testsupport::WriteFile(folder / "stdout.pdf", run.Stdout);
    testsupport::ExpectReadersAccept(folder / "stdout.pdf", static_cast<int>(c.Pages.size()));
    std::filesystem::remove(folder / "stdout.pdf");
  } else {
    EXPECT_EQ(run.Stdout, "");
  }
  if (c.Status == 0 && c.Output != "-") expected[c.Output] = folder.LibraryDocument(c.Pages);
  EXPECT_TRUE(folder.Contents() == expected) << "a file changed";
  // Nothing left beside the images: no output file "-", no spooled copy.
  EXPECT_EQ(folder.Names(), namesBefore);
}

const TStreamCase kStreamCases[] = {
    {"DocumentToStandardOutput", {"-o", "-", "a.jpg", "b.jpg"}, "", 0, {}, {"a.jpg", "b.jpg"}},
    {"LongOptionToStandardOutput", {"--output=-", "b.jpg"}, "", 0, {}, {"b.jpg"}},
    {"PhotoFromStandardInput",
     {"-o", "out.pdf", "a.jpg", "-", "a.jpg"},
     "b.jpg",
     0,
     {},
     {"a.jpg", "b.jpg", "a.jpg"},
     "out.pdf"},
    {"PhotoFromStandardInputToStandardOutput", {"-o", "-", "-"}, "b.jpg", 0, {}, {"b.jpg"}},
    {"StandardInputIsNoJpeg",
     {"-o", "out.pdf", "a.jpg", "-"},
     "notes.txt",
     1,
     {"jpeg-to-pdf-cli: standard input: not a JPEG file"}},
    {"StandardInputIsEmpty", {"-o", "-", "-"}, "", 1, {"jpeg-to-pdf-cli: standard input: not a JPEG file"}},
    {"UnusableImageWritesNothingToStandardOutput",
     {"-o", "-", "a.jpg", "arith.jpg"},
     "",
     1,
     {"jpeg-to-pdf-cli: arith.jpg: arithmetic-coded sequential JPEG (SOF9), which this program does not embed"}},
    {"StandardOutputFull",
     {"-o", "-", "a.jpg"},
     "",
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoSpace},
     {},
     "-",
     TStreamEnd::Full},
    // A stream the program was started without keeps its number: the
    // spooled photo must not take it, nor the document or report go into it.
    {"DocumentIntoAClosedOutputWithAPhotoFromStandardInput",
     {"-o", "-", "-"},
     "b.jpg",
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream},
     {},
     "-",
     TStreamEnd::Closed},
    {"DryRunIntoAClosedOutputWithAPhotoFromStandardInput",
     {"-n", "-o", "out.pdf", "-"},
     "b.jpg",
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream},
     {},
     "out.pdf",
     TStreamEnd::Closed},
    {"JsonDryRunIntoAClosedOutputWithAPhotoFromStandardInput",
     {"--json", "-n", "-o", "out.pdf", "-"},
     "b.jpg",
     3,
     {std::string("jpeg-to-pdf-cli: standard output: ") + kNoStream},
     {},
     "out.pdf",
     TStreamEnd::Closed},
    {"PhotoFromAClosedInput",
     {"-o", "out.pdf", "a.jpg", "-"},
     "",
     2,
     {std::string("jpeg-to-pdf-cli: standard input: ") + kNoStream,
      "Try 'jpeg-to-pdf-cli --help' for more information."},
     {},
     "out.pdf",
     TStreamEnd::File,
     true},
    {"PhotoFromAFolder",
     {"-o", "out.pdf", "a.jpg", "-"},
     "sub",
     2,
     {"jpeg-to-pdf-cli: standard input: Is a directory", "Try 'jpeg-to-pdf-cli --help' for more information."}},
    {"StandardInputTwice",
     {"-o", "out.pdf", "-", "-"},
     "a.jpg",
     2,
     {"jpeg-to-pdf-cli: standard input is named more than once (as an image '-' or by --files-from -)",
      "Try 'jpeg-to-pdf-cli --help' for more information."}},
    {"StandardInputAsListAndPhoto",
     {"-o", "out.pdf", "--files-from", "-", "-"},
     "a.jpg",
     2,
     {"jpeg-to-pdf-cli: standard input is named more than once (as an image '-' or by --files-from -)",
      "Try 'jpeg-to-pdf-cli --help' for more information."}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Streams, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<TStreamCase>& info) { return std::string(info.param.Name); });

// A dry run says what it would write where: "standard output".
TEST(StreamDryRun, NamesStandardOutput) {
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = {"-n", "-o", "-", "a.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(run.Stdout.starts_with("standard output: 1 page, ")) << run.Stdout;
}

// A document would only garble a terminal: refused before anything is read.
TEST(StreamOnTerminal, Refused) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  const TProgramRun run =
      RunInTerminal({.Args = {"-o", "-", "a.jpg"}, .Folder = folder.Path(), .StdoutOnTerminal = true});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_NE(run.Stderr.find("standard output is a terminal; redirect it to a file or a program, or name a file "
                            "with -o"),
            std::string::npos)
      << run.Stderr;
  EXPECT_EQ(run.Stderr.find("%PDF"), std::string::npos);
}

// A photo far larger than any buffer comes through standard input whole.
TEST(StreamStandardInput, LargePhotoWhole) {
  testsupport::TTempDir dir;
  const std::string path = testsupport::MakeRealJpeg(dir, "big.jpg", 3000, 2400);
  const std::string big = testsupport::ReadFile(path);
  ASSERT_GT(big.size(), 256u * 1024) << "no bigger than one piece of the copy";
  const TProgramRun run = RunProgram({.Args = {"-o", "-", "-"}, .Folder = dir.Path().string(), .Stdin = big});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(run.Stdout == LibraryDocument({path}));
}

}  // namespace
}  // namespace clitest
