// SPDX-License-Identifier: MIT
// What a person at a terminal sees: progress on one line during long runs, and
// Ctrl-C stopping a run without harm. The runs use the program built with the
// test hooks, whose clock and Ctrl-C the test sets, so nothing waits or races.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

constexpr const char* kClearLine = "\r\x1b[K";
// Every clock reading 1.5 s after the one before: each step of the run is long.
constexpr const char* kSlowClock = "CLI_TEST_CLOCK_STEP_MS=1500";
// The clock stands still: the run takes no time at all.
constexpr const char* kStoppedClock = "CLI_TEST_CLOCK_STEP_MS=0";

const std::vector<std::string> kThreeImages = {"a.jpg", "b.jpg", "a.jpg"};

std::vector<std::string> ConvertArgs(const std::vector<std::string>& images) {
  std::vector<std::string> args = {"-o", "out.pdf"};
  args.insert(args.end(), images.begin(), images.end());
  return args;
}

// A terminal turns "\n" into "\r\n"; the tests compare the program's own text.
std::string WithoutCarriageReturnsBeforeNewlines(std::string shown) {
  return std::regex_replace(shown, std::regex("\r\n"), "\n");
}

TEST(Progress, ShownOnTerminalDuringLongRunAndClearedAtTheEnd) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  const TProgramRun run = RunInTerminal({.Program = HookedCliProgram(),
                                         .Args = ConvertArgs(kThreeImages),
                                         .Folder = folder.Path(),
                                         .Environment = {kSlowClock}});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  const std::string shown = run.Stderr;
  const std::regex line("\r\x1b\\[K([0-9]) of 3 pages, [0-9.]+ k?B of [0-9.]+ k?B, [0-9.]+ k?B/s");
  std::vector<std::string> pages;
  for (auto it = std::sregex_iterator(shown.begin(), shown.end(), line); it != std::sregex_iterator(); ++it) {
    pages.push_back((*it)[1]);
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"})) << shown;
  EXPECT_TRUE(shown.ends_with(kClearLine)) << shown;
  EXPECT_EQ(shown.find('\n'), std::string::npos) << "progress takes one line only: " << shown;
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument(kThreeImages));
}

struct TQuietCase {
  const char* Name;
  bool Terminal;
  const char* Clock;
};

std::ostream& operator<<(std::ostream& out, const TQuietCase& c) { return out << c.Name; }

class NoProgress : public testing::TestWithParam<TQuietCase> {};

TEST_P(NoProgress, NothingButTheDocument) {
  const TQuietCase& c = GetParam();
  if (const std::string why = NoTerminalReason(); c.Terminal && !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  const TProgramCall call{.Program = HookedCliProgram(),
                          .Args = ConvertArgs(kThreeImages),
                          .Folder = folder.Path(),
                          .Environment = {c.Clock}};
  const TProgramRun run = c.Terminal ? RunInTerminal(call) : RunProgram(call);
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument(kThreeImages));
}

INSTANTIATE_TEST_SUITE_P(Runs, NoProgress,
                         testing::Values(TQuietCase{"QuickRunOnTerminal", true, kStoppedClock},
                                         TQuietCase{"LongRunNotOnTerminal", false, kSlowClock}),
                         [](const testing::TestParamInfo<TQuietCase>& info) { return std::string(info.param.Name); });

// Refusals found before anything is written: no progress comes before them,
// and each line is clean.
struct TRefusalCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  std::string Shown;
};

std::ostream& operator<<(std::ostream& out, const TRefusalCase& c) { return out << c.Name; }

class RefusalOnTerminal : public testing::TestWithParam<TRefusalCase> {};

TEST_P(RefusalOnTerminal, ShownOnCleanLinesWithoutProgress) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  const TRefusalCase& c = GetParam();
  TImageFolder folder;
  const auto before = folder.Contents();
  const TProgramRun run = RunInTerminal(
      {.Program = HookedCliProgram(), .Args = c.Args, .Folder = folder.Path(), .Environment = {kSlowClock}});
  EXPECT_EQ(run.ExitStatus, c.Status);
  EXPECT_EQ(WithoutCarriageReturnsBeforeNewlines(run.Stderr), c.Shown);
  EXPECT_TRUE(folder.Contents() == before) << "a file changed";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RefusalOnTerminal,
    testing::Values(
        TRefusalCase{"UnusableImages", ConvertArgs({"a.jpg", "notes.txt", "arith.jpg"}), 1,
                     "jpeg-to-pdf-cli: notes.txt: not a JPEG file\n"
                     "jpeg-to-pdf-cli: arith.jpg: arithmetic-coded sequential JPEG (SOF9), which this program does "
                     "not embed\n"},
        // A terminal would show a byte that is not UTF-8 as a replacement sign.
        TRefusalCase{"NameThatIsNotUtf8", ConvertArgs({"a.jpg", "\xffphoto.jpg"}), 1,
                     "jpeg-to-pdf-cli: \\xffphoto.jpg: No such file or directory\n"},
        TRefusalCase{"OutputAmongTheImages", ConvertArgs({"a.jpg", "out.pdf"}), 1,
                     "jpeg-to-pdf-cli: out.pdf: is the output named by -o, not an image\n"},
        TRefusalCase{"OutputThatIsNotADocument",
                     {"-o", "b.jpg", "a.jpg"},
                     3,
                     "jpeg-to-pdf-cli: b.jpg: is not a PDF document; not replaced (use --force to replace it)\n"}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

// A failure while writing comes after progress was shown: the line is cleared
// first, so the reason starts at the left edge.
TEST(Progress, ClearedBeforeAWriteFailure) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  const TProgramRun run = RunInTerminal({.Program = HookedCliProgram(),
                                         .Args = ConvertArgs(kThreeImages),
                                         .Folder = folder.Path(),
                                         .Environment = {kSlowClock},
                                         .FileSizeLimit = 2000});
  EXPECT_EQ(run.ExitStatus, 3);
  const std::string shown = WithoutCarriageReturnsBeforeNewlines(run.Stderr);
  EXPECT_NE(shown.find(" of 3 pages"), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(std::string(kClearLine) + "jpeg-to-pdf-cli: out.pdf: File too large\n")) << shown;
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

struct TInterruptCase {
  const char* Name;
  bool OldOutput;  // out.pdf exists before the run
  bool Terminal;
  // The document is written under a temporary name, as where the folder
  // refuses unnamed files: only a run that stops and cleans up leaves nothing.
  bool NamedTemporary;
  int Signal = SIGINT;
  // When the signal comes: while the second image is copied, or after a step
  // of putting the document in place (see test_hooks.cpp).
  const char* Moment = "CLI_TEST_SIGNAL_PATH=b.jpg";
};

std::ostream& operator<<(std::ostream& out, const TInterruptCase& c) { return out << c.Name; }

class StopSignal : public testing::TestWithParam<TInterruptCase> {};

// Ctrl-C (or SIGTERM) while the second image is copied: the run stops, the old
// output is whole (or there is none), nothing is left beside it, and the
// program ends as killed by that signal, so a calling shell or script stops too.
TEST_P(StopSignal, StopsAndLeavesTheOutputAsItWas) {
  const TInterruptCase& c = GetParam();
  if (const std::string why = NoTerminalReason(); c.Terminal && !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  if (!c.OldOutput) std::filesystem::remove(folder / "out.pdf");
  const std::vector<std::string> before = folder.Names();
  TProgramCall call{.Program = HookedCliProgram(),
                    .Args = ConvertArgs(kThreeImages),
                    .Folder = folder.Path(),
                    .Environment = {kSlowClock, c.Moment, "CLI_TEST_SIGNAL=" + std::to_string(c.Signal)}};
  if (c.NamedTemporary) call.Environment.push_back("CLI_TEST_NO_UNNAMED_FILES=1");
  const TProgramRun run = c.Terminal ? RunInTerminal(call) : RunProgram(call);

  EXPECT_EQ(run.Signal, c.Signal) << "exit status " << run.ExitStatus << ": " << run.Stderr;
  EXPECT_EQ(folder.Names(), before);
  if (c.OldOutput) {
    EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
  }
  if (c.Terminal) {
    // The progress line of the first page, then cleared; no message.
    EXPECT_NE(run.Stderr.find("1 of 3 pages"), std::string::npos) << run.Stderr;
    EXPECT_TRUE(run.Stderr.ends_with(kClearLine)) << run.Stderr;
  } else {
    EXPECT_EQ(run.Stderr, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StopSignal,
    testing::Values(
        TInterruptCase{"OldOutputKept", true, false, true}, TInterruptCase{"NoOutputMade", false, false, true},
        TInterruptCase{"UnnamedDocument", true, false, false}, TInterruptCase{"ProgressLineCleared", true, true, true},
        TInterruptCase{"Terminated", true, false, true, SIGTERM},
        // The flush to the disk before the document
        // takes its place may take seconds.
        TInterruptCase{"DuringTheFlushToDisk", true, false, false, SIGINT, "CLI_TEST_SIGNAL_AFTER=fsync"},
        TInterruptCase{"DuringTheFlushOfANamedDocument", true, false, true, SIGTERM, "CLI_TEST_SIGNAL_AFTER=fsync"}),
    [](const testing::TestParamInfo<TInterruptCase>& info) { return std::string(info.param.Name); });

// A signal that comes once the document has taken its place stops nothing:
// the program answers that it wrote the document, rather than ending as
// killed, which a caller would take for the old output kept.
TEST(StopSignalTooLate, DocumentInPlaceAnswersWritten) {
  TImageFolder folder;
  const std::vector<std::string> before = folder.Names();
  const TProgramRun run = RunProgram({.Program = HookedCliProgram(),
                                      .Args = ConvertArgs(kThreeImages),
                                      .Folder = folder.Path(),
                                      .Environment = {"CLI_TEST_SIGNAL_AFTER=rename"}});
  EXPECT_EQ(run.Signal, 0);
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument(kThreeImages));
  EXPECT_EQ(folder.Names(), before);
}

}  // namespace
}  // namespace clitest
