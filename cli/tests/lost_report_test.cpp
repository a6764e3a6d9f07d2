// SPDX-License-Identifier: MIT
// --json's report lost once the document has taken its place: the document
// is taken back. The same table runs against the Windows build under Wine.
#include <gtest/gtest.h>

#include <ostream>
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
    testsupport::ExpectReadersAccept(folder / "out.pdf", 1);
    testsupport::TTempDir drawn;
    EXPECT_EQ(testsupport::DrawingComplaints(folder / "out.pdf", drawn.Path().string(), 72), "");
    for (const char* drawing : {"poppler-1.ppm", "mupdf.ppm"}) {
      EXPECT_TRUE(testsupport::DrawnNonBlank(drawn / drawing)) << drawing << " shows a blank page";
    }
  }
}

}  // namespace
}  // namespace clitest
