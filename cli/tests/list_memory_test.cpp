// SPDX-License-Identifier: MIT
// Lists far longer than any memory (--files-from): refused as soon as they
// show themselves unusable, and memory grows with the names found, not with
// the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

constexpr long kMiB = 1024 * 1024;

struct TLongListCase {
  const char* Name;
  std::vector<std::string> Args;  // the list is the folder's file "list"
  std::string Start;              // the list's first bytes
  uintmax_t Size;                 // its length, the rest NUL bytes (a sparse file), when longer than Start
  int Status;
  std::string FirstLine;  // how standard error begins, or standard output when Status is 0
  // The peak the run must stay under: for a refusal, a quarter of the list
  // (the sanitizers' start takes tens of MiB).
  long MostMemory;
  bool MemoryOfSanitizedBuilds = true;  // whether the peak holds under the sanitizers too
};

std::ostream& operator<<(std::ostream& out, const TLongListCase& c) { return out << c.Name; }

class LongList : public testing::TestWithParam<TLongListCase> {};

TEST_P(LongList, ReadAsItComes) {
  const TLongListCase& c = GetParam();
  TImageFolder folder;
  testsupport::WriteFile(folder / "list", c.Start);
  if (c.Size > c.Start.size()) std::filesystem::resize_file(folder / "list", c.Size);

  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path()});

  EXPECT_EQ(run.ExitStatus, c.Status) << run.Stderr;
  const std::string& said = c.Status == 0 ? run.Stdout : run.Stderr;
  EXPECT_TRUE(said.starts_with(c.FirstLine)) << said;
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
  if (JPEG_TO_PDF_SANITIZED && !c.MemoryOfSanitizedBuilds) return;
  EXPECT_LT(run.PeakMemoryBytes, c.MostMemory) << run.PeakMemoryBytes / kMiB << " MiB";
}

// "a.jpg\n" 100,000 times.
std::string HundredThousandNames() {
  std::string list;
  for (int k = 0; k < 100000; ++k) list += "a.jpg\n";
  return list;
}

constexpr uintmax_t kGiB = 1024 * 1024 * 1024;

const TLongListCase kLongListCases[] = {
    // As from /dev/zero: the first NUL ends the run.
    {"NulAfterTheFirstLine",
     {"--files-from", "list", "-o", "out.pdf"},
     "a.jpg\n",
     kGiB,
     2,
     "jpeg-to-pdf-cli: list: line 2: holds a NUL byte; with -0 it is read as a NUL-separated list\n",
     256 * kMiB},
    // As from "yes a | tr -d '\n'": a name that never ends.
    {"NameWithoutEnd",
     {"-0", "--files-from", "list", "-o", "out.pdf"},
     std::string(64 * 1024, 'a'),
     kGiB,
     2,
     "jpeg-to-pdf-cli: list: entry 1: a name longer than the 4095 bytes a path may have\n",
     256 * kMiB},
    {"HundredThousandNames",
     {"-n", "--files-from", "list", "-o", "out.pdf"},
     HundredThousandNames(),
     0,
     0,
     "out.pdf: 100000 pages, ",
     80 * kMiB,
     false},
};

INSTANTIATE_TEST_SUITE_P(Lists, LongList, testing::ValuesIn(kLongListCases),
                         [](const testing::TestParamInfo<TLongListCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace clitest
