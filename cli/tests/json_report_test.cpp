// SPDX-License-Identifier: MIT
// --json: the report as one JSON object on standard output, byte for byte,
// with the exit status and the messages on standard error as without it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

struct TJsonCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TImageFolder
  int Status;
  // The report; "BYTES" stands for the size of the library's document of Pages.
  std::string Json;
  std::vector<std::string> Pages = {};
};

std::ostream& operator<<(std::ostream& out, const TJsonCase& c) { return out << c.Name; }

class JsonReport : public testing::TestWithParam<TJsonCase> {};

TEST_P(JsonReport, OneObjectOnStandardOutput) {
  const TJsonCase& c = GetParam();
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, c.Status) << run.Stderr;
  std::string expected = c.Json;
  if (const size_t at = expected.find("BYTES"); at != std::string::npos) {
    expected.replace(at, 5, std::to_string(folder.LibraryDocument(c.Pages).size()));
  }
  EXPECT_EQ(run.Stdout, expected + "\n");
  // Whatever a script reads, a person watching still sees every problem.
  const TProgramRun plain = [&] {
    TImageFolder again;
    std::vector<std::string> args;
    for (const std::string& arg : c.Args)
      if (arg != "--json") args.push_back(arg);
    return RunProgram({.Args = args, .Folder = again.Path()});
  }();
  EXPECT_EQ(run.Stderr, plain.Stderr);
  EXPECT_EQ(run.ExitStatus, plain.ExitStatus);
  // Every reason of the report is the one standard error shows, word for word.
  const std::regex entry(R"re("file":"([^"\\]*)","position":[0-9]+,"reason":"([^"\\]*)")re");
  for (std::sregex_iterator found(run.Stdout.begin(), run.Stdout.end(), entry), end; found != end; ++found) {
    EXPECT_NE(run.Stderr.find("jpeg-to-pdf-cli: " + (*found)[1].str() + ": " + (*found)[2].str() + "\n"),
              std::string::npos)
        << (*found)[0];
  }
  std::smatch outputError;
  if (std::regex_search(run.Stdout, outputError,
                        std::regex(R"re("output":"([^"\\]*)".*"output_error":"([^"\\]*)")re"))) {
    EXPECT_NE(run.Stderr.find("jpeg-to-pdf-cli: " + outputError[1].str() + ": " + outputError[2].str() + "\n"),
              std::string::npos)
        << outputError[0];
  }
}

const TJsonCase kJsonCases[] = {
    {"Written",
     {"--json", "-o", "out.pdf", "a.jpg", "b.jpg"},
     0,
     R"({"output":"out.pdf","dry_run":false,"written":true,"pages":2,"bytes":BYTES,"unusable":[],)"
     R"("output_error":null,"exit_status":0})",
     {"a.jpg", "b.jpg"}},
    {"DryRun",
     {"--json", "-n", "-o", "new.pdf", "b.jpg"},
     0,
     R"({"output":"new.pdf","dry_run":true,"written":false,"pages":1,"bytes":BYTES,"unusable":[],)"
     R"("output_error":null,"exit_status":0})",
     {"b.jpg"}},
    {"DryRunToStandardOutput",
     {"--json", "-n", "-o", "-", "a.jpg"},
     0,
     R"({"output":"-","dry_run":true,"written":false,"pages":1,"bytes":BYTES,"unusable":[],)"
     R"("output_error":null,"exit_status":0})",
     {"a.jpg"}},
    {"UnusablePhotosByPlaceFromOne",
     {"--json", "-o", "out.pdf", "a.jpg", "notes.txt", "missing \"x\".jpg"},
     1,
     std::string(R"({"output":"out.pdf","dry_run":false,"written":false,"pages":0,"bytes":0,"unusable":[)"
                 R"({"file":"notes.txt","position":2,"reason":"not a JPEG file"},)"
                 R"({"file":"missing \"x\".jpg","position":3,"reason":")") +
         kNoSuchFile + R"("}],"output_error":null,"exit_status":1})"},
    // Reasons as on standard error, where this program words them otherwise
    // than the library.
    {"OutputAmongTheImages",
     {"--json", "-o", "out.pdf", "a.jpg", "out.pdf"},
     1,
     R"({"output":"out.pdf","dry_run":false,"written":false,"pages":0,"bytes":0,"unusable":[)"
     R"({"file":"out.pdf","position":2,"reason":"is the output named by -o, not an image"}],)"
     R"("output_error":null,"exit_status":1})"},
    {"OutputFailure",
     {"--json", "-o", "notes.txt", "a.jpg"},
     3,
     R"({"output":"notes.txt","dry_run":false,"written":false,"pages":0,"bytes":0,"unusable":[],)"
     R"j("output_error":"is not a PDF document; not replaced (use --force to replace it)","exit_status":3})j"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JsonReport, testing::ValuesIn(kJsonCases),
                         [](const testing::TestParamInfo<TJsonCase>& info) { return std::string(info.param.Name); });

// A report that cannot be written once the document has taken its place:
// the document is taken back, so that status 3 still means that the output
// holds what it held (an old document, a file kept by --force, or nothing).
// A dry run has written nothing either way, and must fail too.
struct TLostReportCase {
  const char* Name;
  std::vector<std::string> Args;  // run in a fresh TImageFolder
  TStreamEnd Stdout;
  const char* Reason;                         // said of standard output
  std::vector<std::string> Environment = {};  // for the program with test hooks
};

std::ostream& operator<<(std::ostream& out, const TLostReportCase& c) { return out << c.Name; }

class LostReport : public testing::TestWithParam<TLostReportCase> {};

TEST_P(LostReport, OutputKeepsWhatItHeld) {
  const TLostReportCase& c = GetParam();
  TImageFolder folder;
  const auto before = folder.Contents();
  const std::vector<std::string> names = folder.Names();
  const TProgramRun run = RunProgram({.Program = HookedCliProgram(),
                                      .Args = c.Args,
                                      .Folder = folder.Path(),
                                      .Environment = c.Environment,
                                      .StdoutEnd = c.Stdout});
  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, 3);
  EXPECT_EQ(Lines(run.Stderr), std::vector<std::string>{std::string("jpeg-to-pdf-cli: standard output: ") + c.Reason});
  EXPECT_TRUE(folder.Contents() == before) << "a file changed";
  EXPECT_EQ(folder.Names(), names) << "a file was left beside the output";
}

constexpr TStreamEnd kFull = TStreamEnd::Full, kClosed = TStreamEnd::Closed, kBroken = TStreamEnd::BrokenPipe;

const TLostReportCase kLostReports[] = {
    {"OldDocumentIntoAFullOutput", {"--json", "-o", "out.pdf", "a.jpg"}, kFull, kNoSpace},
    {"NewOutputIntoAClosedOutput", {"--json", "-o", "new.pdf", "a.jpg"}, kClosed, kNoStream},
    {"OldDocumentIntoABrokenPipe", {"--json", "-o", "out.pdf", "a.jpg"}, kBroken, kBrokenPipe},
    {"ForcedOverAFileIntoAFullOutput", {"--json", "--force", "-o", "notes.txt", "a.jpg"}, kFull, kNoSpace},
    {"ForcedNewOutputIntoAClosedOutput", {"--json", "--force", "-o", "new.pdf", "b.jpg"}, kClosed, kNoStream},
    // Where unnamed files are refused, the document had a hidden name first.
    {"NewOutputWithoutUnnamedFiles",
     {"--json", "-o", "new.pdf", "a.jpg"},
     kFull,
     kNoSpace,
     {"CLI_TEST_NO_UNNAMED_FILES=1"}},
    {"OldDocumentWithoutUnnamedFiles",
     {"--json", "--force", "-o", "out.pdf", "a.jpg"},
     kFull,
     kNoSpace,
     {"CLI_TEST_NO_UNNAMED_FILES=1"}},
    // Where names cannot be swapped, the old file is kept by a second name.
    {"OldDocumentWithoutRenameFlags",
     {"--json", "-o", "out.pdf", "a.jpg"},
     kFull,
     kNoSpace,
     {"CLI_TEST_NO_RENAME_FLAGS=1"}},
    {"ForcedWithoutRenameFlags",
     {"--json", "--force", "-o", "notes.txt", "a.jpg"},
     kFull,
     kNoSpace,
     {"CLI_TEST_NO_RENAME_FLAGS=1", "CLI_TEST_NO_UNNAMED_FILES=1"}},
    {"NewOutputWithoutRenameFlags",
     {"--json", "-o", "new.pdf", "a.jpg"},
     kClosed,
     kNoStream,
     {"CLI_TEST_NO_RENAME_FLAGS=1", "CLI_TEST_NO_UNNAMED_FILES=1"}},
    {"DryRunIntoAFullOutput", {"--json", "-n", "-o", "new.pdf", "a.jpg"}, kFull, kNoSpace},
    {"DryRunIntoABrokenPipe", {"--json", "-n", "-o", "out.pdf", "a.jpg"}, kBroken, kBrokenPipe},
};

INSTANTIATE_TEST_SUITE_P(Cases, LostReport, testing::ValuesIn(kLostReports),
                         [](const testing::TestParamInfo<TLostReportCase>& info) {
                           return std::string(info.param.Name);
                         });

// Once the report is out, the old document, kept at hand till then, goes.
TEST(JsonReportWritten, OldDocumentGoesOnceReported) {
  for (const char* force : {"", "--force"}) {
    SCOPED_TRACE(force);
    TImageFolder folder;
    const std::vector<std::string> names = folder.Names();
    std::vector<std::string> args = {"--json", "-o", "out.pdf", "a.jpg"};
    if (*force) args.push_back(force);
    const TProgramRun run = RunProgram({.Args = args, .Folder = folder.Path()});
    EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
    EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument({"a.jpg"}));
    EXPECT_EQ(folder.Names(), names);
  }
}

// Names that are not text in JSON: control characters escaped, stray bytes
// as U+FFFD, so that the report stays valid UTF-8.
TEST(JsonReportNames, EscapedAndValidUtf8) {
  if (!kNamesMayBeAnyBytes) GTEST_SKIP() << "names here are Unicode";
  TImageFolder folder;
  const TProgramRun run =
      RunProgram({.Args = {"--json", "-o", "out.pdf", "tab\there\xff.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_NE(run.Stdout.find(R"("file":"tab\u0009here\ufffd.jpg")"), std::string::npos) << run.Stdout;
}

// The document and the report cannot share standard output.
TEST(JsonReportStreams, RefusedWithDocumentOnStandardOutput) {
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = {"--json", "-o", "-", "a.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Stdout, "");
  EXPECT_EQ(Lines(run.Stderr)[0], "jpeg-to-pdf-cli: --json and the document cannot both go to standard output");
}

}  // namespace
}  // namespace clitest
