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
