// SPDX-License-Identifier: MIT
// The refusal to replace anything but a PDF document holds for the whole run,
// not only at its check: another program that puts a photo at the output
// while the document is written loses nothing. The program built with the
// test hooks waits at a gate (a FIFO) once the document is written, before it
// takes its place; the test puts the photo there meanwhile, then lets it go.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "testsupport/files.h"
#include "testsupport/temp_folder.h"

namespace clitest {
namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Runs call with the program held at the gate (CLI_TEST_GATE, or the one
// named by gate) while race acts; answers the run and whether the program
// reached the gate.
TProgramRun RunRaced(TProgramCall call, const std::string& fifo, const std::function<void()>& race, bool& reachedGate,
                     const std::string& gate = "CLI_TEST_GATE") {
  if (mkfifo(fifo.c_str(), 0600) != 0) {
    ADD_FAILURE() << "no FIFO";
    return {};
  }
  call.Environment.push_back(gate + "=" + fifo);
  reachedGate = false;
  std::thread racer([&] {
    // Opens once the program opens it to read: the program is at the gate.
    const int gate = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (gate < 0) return;
    reachedGate = true;
    race();
    close(gate);  // the program reads the end and goes on
  });
  const TProgramRun run = RunProgram(call);
  // A program that ended without reaching the gate leaves the racer waiting:
  // an opening to read lets it go.
  const int unblock = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  racer.join();
  if (unblock >= 0) close(unblock);
  unlink(fifo.c_str());
  return run;
}

// Whether the photo stands at the output, whole.
bool PhotoStands(const TImageFolder& folder, const std::string& output, const std::string& photo) {
  return ReadFile(folder / output) == photo;
}

// Whether a folder stands at the output, holding the photo, whole.
bool FolderStands(const TImageFolder& folder, const std::string& output, const std::string& photo) {
  return std::filesystem::is_directory(folder / output) && ReadFile(folder / output + "/photo.jpg") == photo;
}

// Makes a folder at the output, with the photo in it.
void MakeFolder(const TImageFolder& folder, const std::string& output, const std::string& photo) {
  std::filesystem::create_directory(folder / output);
  WriteFile(folder / output + "/photo.jpg", photo);
}

struct TRaceCase {
  const char* Name;
  const char* Output;
  std::function<void(const TImageFolder&, const std::string& photo)> Race;
  // Whether what the race put at the output stands there, as it was put.
  std::function<bool(const TImageFolder&, const std::string& output, const std::string& photo)> Stands = PhotoStands;
  // With --force: why the document cannot take its place; empty when it does.
  std::string ForcedReason = {};
};

// What another program does while the document is written: it puts a photo,
// or a folder, where the document is about to go.
const TRaceCase kRaces[] = {
    {"NewFileAppearsAtANewOutput", "new.pdf",
     [](const TImageFolder& folder, const std::string& photo) { WriteFile(folder / "new.pdf", photo); }},
    {"PhotoMovedOverTheOldDocument", "out.pdf",
     [](const TImageFolder& folder, const std::string& photo) {
       WriteFile(folder / "moved.jpg", photo);
       rename((folder / "moved.jpg").c_str(), (folder / "out.pdf").c_str());
     }},
    {"OldDocumentOverwrittenInPlace", "out.pdf",
     [](const TImageFolder& folder, const std::string& photo) {
       struct stat before {};
       stat((folder / "out.pdf").c_str(), &before);
       WriteFile(folder / "out.pdf", photo);  // truncates and writes the same file
       struct stat after {};
       stat((folder / "out.pdf").c_str(), &after);
       EXPECT_EQ(before.st_ino, after.st_ino) << "overwritten in place";
     }},
    {"FolderMadeAtANewOutput", "new.pdf",
     [](const TImageFolder& folder, const std::string& photo) { MakeFolder(folder, "new.pdf", photo); }, FolderStands,
     std::string("new.pdf: ") + kIsAFolder},
    // The swap with the old document brings the folder under a hidden name:
    // it must go back to its own, whatever it is.
    {"OldDocumentReplacedByAFolder", "out.pdf",
     [](const TImageFolder& folder, const std::string& photo) {
       std::filesystem::remove(folder / "out.pdf");
       MakeFolder(folder, "out.pdf", photo);
     },
     FolderStands, std::string("out.pdf: ") + kIsAFolder},
};

void PrintTo(const TRaceCase& c, std::ostream* os) { *os << c.Name; }

class RacedOutput : public testing::TestWithParam<TRaceCase> {};

// Without --force the photo is kept, the run answers 3 with the reason, and
// nothing is left beside it; with --force the document replaces whatever
// stands there, as asked.
TEST_P(RacedOutput, PhotoIsKeptUnlessForced) {
  const TRaceCase& c = GetParam();
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "without --force");
    TImageFolder folder;
    const std::string photo = ReadFile(folder / "a.jpg");
    std::vector<std::string> names = folder.Names();
    if (std::string(c.Output) == "new.pdf") names.push_back("new.pdf");
    std::sort(names.begin(), names.end());
    std::vector<std::string> args = {"-o", c.Output, "b.jpg", "a.jpg"};
    if (force) args.insert(args.begin(), "--force");
    bool reachedGate = false;
    testsupport::TTempDir gates;
    const TProgramRun run = RunRaced(
        {.Program = HookedCliProgram(), .Args = args, .Folder = folder.Path()}, gates / "gate",
        [&] { c.Race(folder, photo); }, reachedGate);
    EXPECT_TRUE(reachedGate);
    if (force && c.ForcedReason.empty()) {
      EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
      EXPECT_TRUE(ReadFile(folder / c.Output) == folder.LibraryDocument({"b.jpg", "a.jpg"}));
    } else {
      EXPECT_EQ(run.ExitStatus, 3);
      EXPECT_EQ(run.Stderr, "jpeg-to-pdf-cli: " +
                                (force ? c.ForcedReason
                                       : std::string(c.Output) + ": changed while the document was written; not "
                                                                 "replaced (use --force to replace it)") +
                                "\n");
      EXPECT_TRUE(c.Stands(folder, c.Output, photo)) << "what the other program put there is whole";
    }
    EXPECT_EQ(folder.Names(), names) << "nothing left beside it";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RacedOutput, testing::ValuesIn(kRaces),
                         [](const auto& info) { return std::string(info.param.Name); });

// The output's folder moved away while the document is written (and perhaps
// another made in its place, holding a file of the output's name): the
// document goes nowhere, neither into the moved folder nor into the new one,
// and the run answers 3 saying so. Held at the same gate.
struct TMovedFolderCase {
  const char* Name;
  const char* Output;  // under the folder "f", made for the run
  bool OldDocument;    // f/o.pdf holds an old document before the run
  std::vector<std::string> Environment;
  std::function<void(const TImageFolder&)> Move;
  const char* MovedFolder = "f";  // as the message names it
};

void PrintTo(const TMovedFolderCase& c, std::ostream* os) { *os << c.Name; }

void Move(const TImageFolder& folder, const std::string& from, const std::string& to) {
  std::filesystem::rename(folder / from, folder / to);
}

// Another folder of the name, with a precious file where the document would go.
void Replace(const TImageFolder& folder, const std::string& path) {
  std::filesystem::create_directories(folder / path);
  WriteFile(folder / path + "/o.pdf", "precious\n");
}

const TMovedFolderCase kMovedFolders[] = {
    {"ReplacedByAnotherHoldingTheName",
     "f/o.pdf",
     false,
     {},
     [](const TImageFolder& folder) {
       Move(folder, "f", "f.gone");
       Replace(folder, "f");
     }},
    {"ReplacedOverAnOldDocument",
     "f/o.pdf",
     true,
     {},
     [](const TImageFolder& folder) {
       Move(folder, "f", "f.gone");
       Replace(folder, "f");
     }},
    {"MovedAwayOnly", "f/o.pdf", true, {}, [](const TImageFolder& folder) { Move(folder, "f", "f.gone"); }},
    {"ReplacedWithoutUnnamedFiles",
     "f/o.pdf",
     false,
     {"CLI_TEST_NO_UNNAMED_FILES=1"},
     [](const TImageFolder& folder) {
       Move(folder, "f", "f.gone");
       Replace(folder, "f");
     }},
    // A folder above it moved tells as well.
    {"FolderAboveReplaced",
     "d/f/o.pdf",
     true,
     {},
     [](const TImageFolder& folder) {
       Move(folder, "d", "d.gone");
       Replace(folder, "d/f");
     },
     "d/f"},
};

class MovedFolder : public testing::TestWithParam<TMovedFolderCase> {};

TEST_P(MovedFolder, DocumentGoesNowhere) {
  namespace fs = std::filesystem;
  const TMovedFolderCase& c = GetParam();
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "--force" : "without --force");
    TImageFolder folder;
    const std::string outputFolder = fs::path(c.Output).parent_path().string();
    fs::create_directories(folder / outputFolder);
    if (c.OldDocument) WriteFile(folder / c.Output, kOldDocument);
    std::vector<std::string> args = {"-o", c.Output, "b.jpg", "a.jpg"};
    if (force) args.insert(args.begin(), "--force");
    const std::string top = fs::path(c.Output).begin()->string();
    bool reachedGate = false;
    testsupport::TTempDir gates;
    const TProgramRun run = RunRaced(
        {.Program = HookedCliProgram(), .Args = args, .Folder = folder.Path(), .Environment = c.Environment},
        gates / "gate", [&] { c.Move(folder); }, reachedGate);
    EXPECT_TRUE(reachedGate);
    EXPECT_EQ(run.ExitStatus, 3);
    EXPECT_EQ(run.Stderr, "jpeg-to-pdf-cli: " + std::string(c.Output) + ": the folder " + c.MovedFolder +
                              " was moved while the document was written\n");
    // The moved folder holds what it held, and nothing beside it.
    const std::string moved = folder / (top + ".gone") + std::string(c.Output).substr(top.size());
    const fs::path movedFolder = fs::path(moved).parent_path();
    EXPECT_EQ(testsupport::NamesIn(movedFolder),
              c.OldDocument ? std::vector<std::string>{"o.pdf"} : std::vector<std::string>{});
    if (c.OldDocument) {
      EXPECT_EQ(ReadFile(moved), kOldDocument);
    }
    // The folder now at the path holds what the other program put there.
    if (fs::exists(folder / c.Output)) {
      EXPECT_EQ(ReadFile(folder / c.Output), "precious\n");
      EXPECT_EQ(testsupport::NamesIn(folder / outputFolder), std::vector<std::string>{"o.pdf"});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedFolder, testing::ValuesIn(kMovedFolders),
                         [](const auto& info) { return std::string(info.param.Name); });

// A report lost once another program has put a photo where the document
// went: the photo stays, as it would have had the report been written, and
// the run says so; nothing is left beside it.
TEST(LostReportRaced, OtherProgramsFileStays) {
  for (const char* output : {"out.pdf", "new.pdf"}) {
    SCOPED_TRACE(output);
    TImageFolder folder;
    const std::string photo = ReadFile(folder / "a.jpg");
    const std::vector<std::string> names = folder.Names();
    bool reachedGate = false;
    testsupport::TTempDir gates;
    const TProgramRun run = RunRaced(
        {.Program = HookedCliProgram(),
         .Args = {"--json", "-o", output, "b.jpg"},
         .Folder = folder.Path(),
         .StdoutEnd = TStreamEnd::Full},
        gates / "gate",
        [&] {
          WriteFile(folder / "moved.jpg", photo);
          rename((folder / "moved.jpg").c_str(), (folder / output).c_str());
        },
        reachedGate, "CLI_TEST_REPORT_GATE");
    EXPECT_TRUE(reachedGate);
    EXPECT_EQ(run.ExitStatus, 3);
    const std::vector<std::string> lines = Lines(run.Stderr);
    ASSERT_EQ(lines.size(), 2u) << run.Stderr;
    EXPECT_EQ(lines[0], std::string("jpeg-to-pdf-cli: standard output: ") + kNoSpace);
    EXPECT_EQ(lines[1], std::string("jpeg-to-pdf-cli: ") + output +
                            ": changed once the document was in place; what stands there is kept");
    EXPECT_TRUE(ReadFile(folder / output) == photo) << "the other program's photo is at the output";
    std::vector<std::string> expected = names;
    if (std::string(output) == "new.pdf") expected.push_back("new.pdf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
  }
}

}  // namespace
}  // namespace clitest
