// SPDX-License-Identifier: MIT
// A photo that passed its check and then changes before its copy is done:
// the document cannot be written as checked, so the run fails as the output
// does (status 3) and the old output stays, whatever the change.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

struct TChangeCase {
  const char* Name;
  std::vector<std::string> Args;  // b.jpg is the photo that changes
  void (*Change)(const std::string& photo);
  std::string Reason;
};

std::ostream& operator<<(std::ostream& out, const TChangeCase& c) { return out << c.Name; }

void Grow(const std::string& photo) { std::ofstream(photo, std::ios::app) << "more"; }
void Cut(const std::string& photo) { std::filesystem::resize_file(photo, std::filesystem::file_size(photo) / 2); }

class ChangedPhoto : public testing::TestWithParam<TChangeCase> {};

TEST_P(ChangedPhoto, FailsAsTheOutputAndKeepsIt) {
  const TChangeCase& c = GetParam();
  TImageFolder folder;
  bool held = false;
  // The run stops itself as it starts to copy b.jpg; the photo changes then.
  const TProgramRun run =
      RunProgram({.Program = HookedCliProgram(),
                  .Args = c.Args,
                  .Folder = folder.Path(),
                  .Environment = {"CLI_TEST_SIGNAL_PATH=b.jpg", "CLI_TEST_SIGNAL=" + std::to_string(SIGSTOP)},
                  .WhileStopped = [&] {
                    held = true;
                    c.Change(folder / "b.jpg");
                  }});
  ASSERT_TRUE(held) << "the run never reached the copy of b.jpg";
  EXPECT_EQ(run.ExitStatus, 3);
  EXPECT_EQ(Lines(run.Stderr),
            std::vector<std::string>{"jpeg-to-pdf-cli: out.pdf: the listed image b.jpg " + c.Reason});
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
  // The report says the same.
  if (std::ranges::find(c.Args, "--json") != c.Args.end()) {
    EXPECT_NE(run.Stdout.find(R"("written":false,)"), std::string::npos) << run.Stdout;
    EXPECT_TRUE(run.Stdout.ends_with("\"exit_status\":3}\n")) << run.Stdout;
  }
}

const TChangeCase kChangeCases[] = {
    {"Grown", {"-o", "out.pdf", "a.jpg", "b.jpg"}, Grow, "changed after it was checked"},
    {"Cut", {"-o", "out.pdf", "a.jpg", "b.jpg"}, Cut, "changed while it was copied"},
    {"GrownWithJson", {"--json", "-o", "out.pdf", "b.jpg"}, Grow, "changed after it was checked"},
};

INSTANTIATE_TEST_SUITE_P(Runs, ChangedPhoto, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<TChangeCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace clitest
