// SPDX-License-Identifier: MIT
// A photo read from standard input ('-') is checked as it arrives: a stream
// that is no JPEG is refused at once, one longer than a document can hold or
// than the temporary folder has room for stops with its reason, and nothing
// of the copy is left behind.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "spooled_input.h"
#include "testsupport/files.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/posix/shell.h"
#include "testsupport/temp_folder.h"

namespace clitest {
namespace {

using namespace std::string_literals;
using testsupport::Quoted;

// The copy itself, made in a child whose standard input is the stream, with
// a limit small enough to reach.
struct TSpoolCase {
  const char* Name;
  std::string Stream;
  uint64_t Longest;
  std::string Outcome;  // "kept N" (bytes in the copy), or the reason it failed
};

std::ostream& operator<<(std::ostream& out, const TSpoolCase& c) { return out << c.Name; }

class Spool : public testing::TestWithParam<TSpoolCase> {};

TEST_P(Spool, KeepsOrRefusesTheStream) {
  const TSpoolCase& c = GetParam();
  testsupport::TTempDir dir;
  testsupport::WriteFile(dir / "stream", c.Stream);
  const std::string temporary = dir / "tmp";
  std::filesystem::create_directory(temporary);
  const std::string outcome = testsupport::RunInChildForText(
      [&] {
        platform::TResult<std::unique_ptr<cli::TSpooledInput>> spool = cli::SpoolStandardInput(c.Longest);
        if (!spool) return spool.Failure().Reason;
        return "kept " + std::to_string(std::filesystem::file_size((*spool)->Path()));
      },
      [&] {
        const int stream = open((dir / "stream").c_str(), O_RDONLY);
        return stream >= 0 && dup2(stream, STDIN_FILENO) == STDIN_FILENO && setenv("TMPDIR", temporary.c_str(), 1) == 0;
      });
  EXPECT_EQ(outcome, c.Outcome);
  EXPECT_EQ(testsupport::NamesIn(temporary), std::vector<std::string>{}) << "the copy was left behind";
}

// A stream of count bytes: start, then as many 'x' as it takes.
std::string Stream(const std::string& start, size_t count) { return start + std::string(count - start.size(), 'x'); }

constexpr size_t kOnePiece = 256 * 1024;  // what the copy reads at once

const TSpoolCase kSpoolCases[] = {
    {"JpegAsLongAsTheLimit", Stream("\xFF\xD8", 1000), 1000, "kept 1000"},
    {"JpegOneBytePastTheLimit", Stream("\xFF\xD8", 1001), 1000, "longer than a document can hold (1,000 bytes)"},
    {"JpegFarPastTheLimit", Stream("\xFF\xD8", 3 * kOnePiece), kOnePiece + 1,
     "longer than a document can hold (262,145 bytes)"},
    {"LargeJpegWhole", Stream("\xFF\xD8", 3 * kOnePiece + 5), 9'999'999'999, "kept 786437"},
    // What is no JPEG is read no further than its first piece, and kept for
    // the photo's check to refuse.
    {"ZerosStopAtOnce", std::string(4 * kOnePiece, '\0'), 9'999'999'999, "kept 262144"},
    {"TextStopsAtOnce", Stream("%PDF-1.4", 4 * kOnePiece), 9'999'999'999, "kept 262144"},
    {"TextPastTheLimit", Stream("GIF89a", 1000), 10, "kept 10"},
    {"OneByteOfAJpegStart", "\xFF", 1000, "kept 1"},
    {"Empty", "", 1000, "kept 0"},
};

INSTANTIATE_TEST_SUITE_P(Streams, Spool, testing::ValuesIn(kSpoolCases),
                         [](const testing::TestParamInfo<TSpoolCase>& info) { return std::string(info.param.Name); });

// The program fed endless streams, with a temporary folder of a few MiB of
// its own: a tmpfs mounted in a mount namespace of the run's own, so that a
// stream that were copied to its end fills that and nothing else.
struct TEndlessCase {
  const char* Name;
  std::string Feed;  // what the shell puts before the program: "< /dev/zero", "yes |"
  bool NoUnnamedFiles;
  int Status;
  std::vector<std::string> ErrorLines;  // "TMPDIR" stands for the temporary folder
};

std::ostream& operator<<(std::ostream& out, const TEndlessCase& c) { return out << c.Name; }

constexpr const char* kTemporaryFolderSize = "4m";

// What a run in a small temporary folder came to.
struct TSmallFolderRun {
  int Status = -1;
  std::string Stderr;
  std::string Left;  // the names in the temporary folder afterwards, and the bytes it still has in use
};

// Runs "FEED PROGRAM ARGS" by the shell in folder, with TMPDIR a tmpfs of
// kTemporaryFolderSize at temporary; false with why when no tmpfs can be mounted.
bool RunWithSmallTemporaryFolder(const std::string& feed, const std::string& program,
                                 const std::vector<std::string>& args, const TImageFolder& folder,
                                 const std::string& temporary, const std::string& environment, TSmallFolderRun& run,
                                 std::string& why) {
  std::string command = environment + " " + Quoted(program);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  const std::string script = "mount -t tmpfs -o size=" + std::string(kTemporaryFolderSize) + " tmpfs " +
                             Quoted(temporary) + " || exit 99\ncd " + Quoted(folder.Path()) + " || exit 98\n" + feed +
                             " env TMPDIR=" + Quoted(temporary) + " " + command +
                             " 2>stderr.txt\necho $? >status.txt\n{ ls -A " + Quoted(temporary) +
                             "; df -B1 --output=used " + Quoted(temporary) + " | tail -n 1 | tr -d ' '; } >left.txt\n";
  const testsupport::TCommandResult result =
      testsupport::RunCommand("unshare --map-root-user --mount sh -c " + Quoted(script));
  if (result.ExitCode != 0) {
    why = "no tmpfs can be mounted here (" + result.Output + ")";
    return false;
  }
  run.Status = std::stoi(testsupport::ReadFile(folder / "status.txt"));
  run.Stderr = testsupport::ReadFile(folder / "stderr.txt");
  run.Left = testsupport::ReadFile(folder / "left.txt");
  for (const char* name : {"status.txt", "stderr.txt", "left.txt"}) std::filesystem::remove(folder / name);
  return true;
}

class EndlessInput : public testing::TestWithParam<TEndlessCase> {};

TEST_P(EndlessInput, StopsWithItsReasonAndLeavesNothing) {
  const TEndlessCase& c = GetParam();
  TImageFolder folder;
  const std::map<std::string, std::string> before = folder.Contents();
  testsupport::TTempDir mountPoint;
  TSmallFolderRun run;
  std::string why;
  if (!RunWithSmallTemporaryFolder(c.Feed, c.NoUnnamedFiles ? HookedCliProgram() : CliProgram(),
                                   {"-o", "out.pdf", "a.jpg", "-"}, folder, mountPoint.Path().string(),
                                   c.NoUnnamedFiles ? "CLI_TEST_NO_UNNAMED_FILES=1" : "", run, why)) {
    GTEST_SKIP() << why << "; an endless stream would fill the real temporary folder";
  }
  EXPECT_EQ(run.Status, c.Status);
  std::vector<std::string> expected;
  for (std::string line : c.ErrorLines) {
    if (const size_t at = line.find("TMPDIR"); at != std::string::npos) {
      line.replace(at, 6, mountPoint.Path().string());
    }
    expected.push_back(line);
  }
  EXPECT_EQ(Lines(run.Stderr), expected);
  EXPECT_EQ(run.Left, "0\n") << "the copy was left in the temporary folder";
  EXPECT_TRUE(folder.Contents() == before) << "a file changed";
}

const TEndlessCase kEndlessCases[] = {
    {"Zeros", "< /dev/zero", false, 1, {"jpeg-to-pdf-cli: standard input: not a JPEG file"}},
    {"ZerosWithoutUnnamedFiles", "< /dev/zero", true, 1, {"jpeg-to-pdf-cli: standard input: not a JPEG file"}},
    {"Text", "yes |", false, 1, {"jpeg-to-pdf-cli: standard input: not a JPEG file"}},
    // A JPEG's first bytes, then no end: the copy fills the folder.
    {"JpegStartThenZeros",
     "{ printf '\\377\\330'; cat /dev/zero; } |",
     false,
     2,
     {"jpeg-to-pdf-cli: standard input: cannot copy it into TMPDIR: No space left on device",
      "Try 'jpeg-to-pdf-cli --help' for more information."}},
    {"JpegStartThenZerosWithoutUnnamedFiles",
     "{ printf '\\377\\330'; cat /dev/zero; } |",
     true,
     2,
     {"jpeg-to-pdf-cli: standard input: cannot copy it into TMPDIR: No space left on device",
      "Try 'jpeg-to-pdf-cli --help' for more information."}},
};

INSTANTIATE_TEST_SUITE_P(Streams, EndlessInput, testing::ValuesIn(kEndlessCases),
                         [](const testing::TestParamInfo<TEndlessCase>& info) { return std::string(info.param.Name); });

// A real photo still comes through a pipe into the small folder whole, and
// the document draws it.
TEST(EndlessInputFolder, PhotoThroughAPipe) {
  TImageFolder folder;
  testsupport::TTempDir photos;
  const std::string photo = testsupport::MakeRealJpeg(photos, "photo.jpg", 300, 200);
  testsupport::TTempDir mountPoint;
  TSmallFolderRun run;
  std::string why;
  if (!RunWithSmallTemporaryFolder("cat " + Quoted(photo) + " |", CliProgram(), {"-o", "out.pdf", "-"}, folder,
                                   mountPoint.Path().string(), "", run, why)) {
    GTEST_SKIP() << why;
  }
  ASSERT_EQ(run.Status, 0) << run.Stderr;
  EXPECT_EQ(run.Left, "0\n");
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == LibraryDocument({photo}));
  testsupport::ExpectReadersAccept(folder / "out.pdf", 1);
  EXPECT_EQ(testsupport::DrawingComplaints(folder / "out.pdf", photos.Path().string(), 72), "");
  EXPECT_TRUE(testsupport::DrawnNonBlank(photos / "poppler-1.ppm"));
  EXPECT_TRUE(testsupport::DrawnNonBlank(photos / "mupdf.ppm"));
}

}  // namespace
}  // namespace clitest
