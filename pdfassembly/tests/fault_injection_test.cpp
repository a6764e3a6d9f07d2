// SPDX-License-Identifier: MIT
// Faults at exact points of a conversion, made to happen on purpose through
// file_faults: an image that changes between its check and its copy, a step of
// putting the document in place that fails, a full disk on the path the plain
// tests do not take, a process killed or stopped in the middle of writing.
// Whatever happens, the answer says so, the output path holds what it held
// before unless the answer is success, no image is changed, and nothing is
// left beside the output.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "conversion_fixtures.h"
#include "file_faults.h"
#include "pdfassembly/convert.h"
#include "pdfassembly/jpeg_probe.h"
#include "testsupport/document_check.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using pdfassemblytest::ConvertWithDiskFullAt;
using pdfassemblytest::Outcome;
using namespace pdfassembly;
using namespace filefaults;
namespace fs = std::filesystem;

constexpr char kOldDocument[] = "the user's old document, which must survive\n";

// Two images in a fresh folder, the output path beside them, and what every
// file held before the conversion.
class FaultedConversion : public ::testing::Test {
 protected:
  void SetUp() override { MakeImages(); }

  void MakeImages() {
    // A fault may have taken an image away or put a FIFO in its place.
    fs::remove(first);
    fs::remove(second);
    // Large enough for the copy to take many pieces when it goes through a buffer.
    WriteFile(first, JpegFile(640, 480, 3, 3 * 1024 * 1024 + 17));
    WriteFile(second, JpegFile(300, 200, 4, 2000));
  }

  void PrepareOutput(bool withOldDocument) {
    fs::remove(output);
    if (withOldDocument) WriteFile(output, kOldDocument);
    namesBefore = dir.Names();
    imagesBefore = {ReadFile(first), ReadFile(second)};
  }

  // Everything the user had is as it was, except what the fault itself did
  // to the image named faulted; on success the document is sound instead.
  void ExpectNothingLost(TConvertResult result, bool withOldDocument, const std::string& faulted = "") {
    if (result == crSuccess) {
      EXPECT_EQ(CheckDocument(output, {{first, 640, 480, false}, {second, 300, 200, true}}), "");
    } else if (withOldDocument) {
      EXPECT_EQ(ReadFile(output), kOldDocument);
    } else {
      EXPECT_FALSE(fs::exists(output));
    }
    const std::vector<std::string> images = {first, second};
    for (size_t i = 0; i < images.size(); ++i) {
      if (images[i] != faulted) {
        EXPECT_TRUE(ReadFile(images[i]) == imagesBefore[i]) << images[i];
      }
    }
    // The faulted image may be gone, and the file that replaced it with it.
    auto withoutFaulted = [&](std::vector<std::string> names) {
      for (const std::string& gone : {fs::path(faulted).filename().string(), std::string("replacement")}) {
        names.erase(std::remove(names.begin(), names.end(), gone), names.end());
      }
      return names;
    };
    std::vector<std::string> expected = withoutFaulted(namesBefore);
    if (result == crSuccess && !withOldDocument) expected.push_back("out.pdf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(withoutFaulted(dir.Names()), expected) << "nothing left behind";
  }

  TTempDir dir;
  // Outside the folder the conversion works in, so that it is not counted
  // among the names there.
  TTempDir elsewhere;
  const std::string secret = elsewhere / "secret";
  const std::string first = dir / "first.jpg";
  const std::string second = dir / "second.jpg";
  const std::string output = dir / "out.pdf";
  std::vector<std::string> namesBefore;
  std::vector<std::string> imagesBefore;
};

// A photo that changes between its check and its copy, in every way a
// folder-mate could change it: the copy must find the very file the check
// saw, unchanged, or the run answers crWriteFailed and writes nothing. Where
// the run keeps the check's opening for the copy, the copy reads the very
// file checked, and a look at it once copied must find it as checked:
// written, grown, or its name removed or swapped (its change time tells), it
// fails the run just the same.
struct TChangeCase {
  const char* Name;
  TInputFault Fault;
};

void PrintTo(const TChangeCase& c, std::ostream* os) { *os << c.Name; }

class ChangedImage : public FaultedConversion, public ::testing::WithParamInterface<TChangeCase> {};

// Whether a write right after a look at a file always shows in its change
// time, as with the fine-grained times of Linux 6.13 and later; before, the
// time moves only with the clock tick.
bool ChangeTimesShowEveryWrite(const std::string& path) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    WriteFile(path, "a");
    struct stat before {
    }, after{};
    stat(path.c_str(), &before);
    WriteFile(path, "b");
    stat(path.c_str(), &after);
    if (before.st_ctim.tv_sec == after.st_ctim.tv_sec && before.st_ctim.tv_nsec == after.st_ctim.tv_nsec) {
      return false;
    }
  }
  return true;
}

// Lowers the process's limit of open files for the object's lifetime, so far
// that a run keeps no checked image open: each copy opens its image again.
class TNoKeptInputs {
 public:
  TNoKeptInputs() {
    getrlimit(RLIMIT_NOFILE, &before_);
    rlimit low = before_;
    low.rlim_cur = 32;
    setrlimit(RLIMIT_NOFILE, &low);
  }
  ~TNoKeptInputs() { setrlimit(RLIMIT_NOFILE, &before_); }
  TNoKeptInputs(const TNoKeptInputs&) = delete;
  TNoKeptInputs& operator=(const TNoKeptInputs&) = delete;

 private:
  rlimit before_{};
};

TEST_P(ChangedImage, FailsTheConversionAndLeavesTheOutputAsItWas) {
  const TChangeCase& c = GetParam();
  const bool sameSize = c.Fault == TInputFault::RewrittenInPlace || c.Fault == TInputFault::OverwrittenWhileCopied;
  if (sameSize && !ChangeTimesShowEveryWrite(elsewhere / "clock")) {
    GTEST_SKIP() << "this file system keeps change times to the clock tick: a rewrite at the same "
                    "size within one tick cannot be seen";
  }
  for (const bool reopened : {true, false}) {
    // The size is taken anew only by an opening again.
    if (!reopened && c.Fault == TInputFault::ShrinkAfterSize) continue;
    std::optional<TNoKeptInputs> noKeptInputs;
    if (reopened) noKeptInputs.emplace();
    for (const bool withOldDocument : {false, true}) {
      // The first image is copied in several pieces through a buffer, the
      // second in one read with the texts around it.
      for (const std::string& faulted : {first, second}) {
        SCOPED_TRACE(faulted + (withOldDocument ? ", old document" : ", no old document") +
                     (reopened ? ", opened again for its copy" : ", kept open for its copy"));
        MakeImages();
        const std::string replacement = dir / "replacement";
        const size_t size = ReadFile(faulted).size();
        if (c.Fault == TInputFault::ReplacedByOtherJpeg) {
          WriteFile(replacement, PaddedTo(JpegHeader(640, 480, 3) + "another picture", size));
        } else if (c.Fault == TInputFault::ReplacedByText) {
          WriteFile(replacement, std::string(size, 't'));
        } else if (c.Fault == TInputFault::ReplacedBySecretLink) {
          WriteFile(secret, std::string(size, 's'));
        }
        PrepareOutput(withOldDocument);
        TArmedFaults armed({.InputPath = faulted,
                            .InputFault = c.Fault,
                            .ReplacementPath = c.Fault == TInputFault::ReplacedBySecretLink ? secret : replacement});
        const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output);
        EXPECT_EQ(FaultsStruck(), 1);
        fs::remove(secret);
        // A small image opened again was taken whole in its one read, right
        // after its opening found it as checked, before the change; what
        // follows its end-of-image marker may grow meanwhile, but its marker,
        // read again once it is copied, may not change. Every kept image, and
        // every big one, is looked at again once copied: its size and times
        // show a rewrite, and its change time that its name went, even where
        // the copy read the very file checked.
        if (reopened && faulted == second && c.Fault == TInputFault::GrowsWhileCopied) {
          EXPECT_EQ(report.Result, crSuccess) << report.OutputReason;
          EXPECT_NE(ReadFile(output).find(imagesBefore[1]), std::string::npos);
          continue;
        }
        EXPECT_EQ(report.Result, crWriteFailed);
        EXPECT_NE(report.OutputReason.find("the listed image " + faulted), std::string::npos) << report.OutputReason;
        ExpectNothingLost(report.Result, withOldDocument, faulted);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    BetweenCheckAndCopy, ChangedImage,
    ::testing::Values(TChangeCase{"Vanishes", TInputFault::Vanish},
                      TChangeCase{"BecomesAFifo", TInputFault::BecomeFifo},
                      TChangeCase{"IsCutToNothing", TInputFault::CutToNothing},
                      TChangeCase{"IsCutTo100000Bytes", TInputFault::CutShort},
                      TChangeCase{"IsRewrittenInPlaceAtTheSameSize", TInputFault::RewrittenInPlace},
                      TChangeCase{"IsReplacedByAnotherJpegOfTheSameSize", TInputFault::ReplacedByOtherJpeg},
                      TChangeCase{"IsReplacedByATextFile", TInputFault::ReplacedByText},
                      TChangeCase{"IsReplacedByALinkToASecret", TInputFault::ReplacedBySecretLink},
                      TChangeCase{"ShrinksOnceItsSizeIsTaken", TInputFault::ShrinkAfterSize},
                      TChangeCase{"IsOverwrittenWhileCopied", TInputFault::OverwrittenWhileCopied},
                      TChangeCase{"GrowsWhileCopied", TInputFault::GrowsWhileCopied}),
    [](const auto& info) { return std::string(info.param.Name); });

// A disk that fails to read a photo: when it is checked, the photo is named
// unusable with the system's reason; when it is copied, the run fails so.
TEST_F(FaultedConversion, ReadErrorsNameTheSystemsReason) {
  for (const std::string& faulted : {first, second}) {
    SCOPED_TRACE(faulted);
    PrepareOutput(true);
    {
      TArmedFaults armed({.InputPath = faulted, .InputFault = TInputFault::UnreadableWhenChecked});
      const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output);
      EXPECT_GE(FaultsStruck(), 1);
      ASSERT_EQ(report.UnusableImages.size(), 1u);
      EXPECT_EQ(report.UnusableImages[0].Reason, "Input/output error");
      EXPECT_EQ(report.Result, faulted == first ? 0 : 1);
      ExpectNothingLost(crWriteFailed, true);
    }
    TArmedFaults armed({.InputPath = faulted, .InputFault = TInputFault::UnreadableWhenCopied});
    const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output);
    EXPECT_GE(FaultsStruck(), 1);
    EXPECT_EQ(report.Result, crWriteFailed);
    EXPECT_EQ(report.OutputReason, "the listed image " + faulted + " could not be read: Input/output error");
    ExpectNothingLost(crWriteFailed, true);
  }
}

struct TCommitCase {
  const char* Name;
  TCommitFault Fault;
  bool UnnamedFile;
  bool WithOldDocument;
};

void PrintTo(const TCommitCase& c, std::ostream* os) { *os << c.Name; }

class FailedCommit : public FaultedConversion, public ::testing::WithParamInterface<TCommitCase> {};

TEST_P(FailedCommit, LeavesTheOutputAsItWas) {
  const TCommitCase& c = GetParam();
  PrepareOutput(c.WithOldDocument);
  TArmedFaults armed({.CommitFault = c.Fault, .RefuseUnnamedFile = !c.UnnamedFile});
  const TConvertResult result = ConvertJpegsToPdf({first, second}, output);
  EXPECT_GE(FaultsStruck(), 1);
  EXPECT_EQ(result, crWriteFailed);
  ExpectNothingLost(result, c.WithOldDocument);
}

// The document is flushed to the disk only when it replaces a file; only an
// unnamed document is linked, straight to its name when it replaces nothing
// (so that no rename follows).
INSTANTIATE_TEST_SUITE_P(PuttingInPlace, FailedCommit,
                         ::testing::Values(TCommitCase{"FsyncOfUnnamedReplacing", TCommitFault::Fsync, true, true},
                                           TCommitCase{"FsyncOfNamedReplacing", TCommitFault::Fsync, false, true},
                                           TCommitCase{"LinkOfUnnamedNew", TCommitFault::Link, true, false},
                                           TCommitCase{"LinkOfUnnamedReplacing", TCommitFault::Link, true, true},
                                           TCommitCase{"CloseOfUnnamedNew", TCommitFault::Close, true, false},
                                           TCommitCase{"CloseOfUnnamedReplacing", TCommitFault::Close, true, true},
                                           TCommitCase{"CloseOfNamedNew", TCommitFault::Close, false, false},
                                           TCommitCase{"CloseOfNamedReplacing", TCommitFault::Close, false, true},
                                           TCommitCase{"RenameOfUnnamedReplacing", TCommitFault::Rename, true, true},
                                           TCommitCase{"RenameOfNamedNew", TCommitFault::Rename, false, false},
                                           TCommitCase{"RenameOfNamedReplacing", TCommitFault::Rename, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The plain tests fill the disk under an unnamed document; here the folder
// has no unnamed files and the document is written under a hidden name.
TEST_F(FaultedConversion, FullDiskUnderANamedTemporaryFileLeavesTheOutputAsItWas) {
  PrepareOutput(false);
  ASSERT_EQ(ConvertJpegsToPdf({first, second}, output), crSuccess);
  const rlim_t documentSize = fs::file_size(output);
  // The first image's data starts at byte 677 and runs for 3 MiB: limits in its
  // first buffer piece, in a later piece, in the second image's dictionary, and
  // in the last bytes of the document.
  const rlim_t firstImageEnd = 677 + 3 * 1024 * 1024 + 17;
  const rlim_t limits[] = {1000, 2 * 1024 * 1024, firstImageEnd + 100, documentSize - 1};
  for (const bool withOldDocument : {false, true}) {
    for (const rlim_t limit : limits) {
      PrepareOutput(withOldDocument);
      TArmedFaults armed({.RefuseUnnamedFile = true});
      const TConvertResult result = ConvertWithDiskFullAt(limit, {first, second}, output);
      SCOPED_TRACE("limit " + std::to_string(limit) + (withOldDocument ? ", old document" : ", no old document"));
      EXPECT_EQ(result, crWriteFailed);
      ExpectNothingLost(result, withOldDocument);
    }
    // With room for all of it the same path succeeds.
    PrepareOutput(withOldDocument);
    TArmedFaults armed({.RefuseUnnamedFile = true});
    const TConvertResult result = ConvertWithDiskFullAt(RLIM_INFINITY, {first, second}, output);
    EXPECT_EQ(result, crSuccess);
    ExpectNothingLost(result, withOldDocument);
  }
}

// The child's document among its open files: the one in dir that is being
// written (unnamed, or under a hidden name).
std::optional<struct stat> DocumentOfChild(pid_t child, const fs::path& dir) {
  const fs::path fds = "/proc/" + std::to_string(child) + "/fd";
  for (const auto& entry : fs::directory_iterator(fds)) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (error || target.rfind(dir.string() + "/", 0) != 0) continue;
    const bool unnamed = target.find("(deleted)") != std::string::npos;
    const bool hidden = target.find("/.jpeg-to-pdf-") != std::string::npos;
    struct stat st {};
    if ((unnamed || hidden) && stat(entry.path().c_str(), &st) == 0) return st;
  }
  return std::nullopt;
}

// The names of the hidden documents a killed run left in dir.
std::vector<std::string> HiddenDocuments(const TTempDir& dir) {
  std::vector<std::string> hidden;
  for (const std::string& name : dir.Names()) {
    if (name.rfind(".jpeg-to-pdf-", 0) == 0) hidden.push_back(name);
  }
  return hidden;
}

// Starts a conversion in a child that pauses at the point plan names (through
// its Pause…Fd, which this sets), runs atPause on the paused child, kills it
// and answers whether it paused.
bool KillWhenPaused(TFaultPlan plan, int TFaultPlan::*pauseFd, const std::function<void(pid_t)>& atPause,
                    const std::vector<std::string>& paths, const std::string& output) {
  int paused[2];
  if (pipe(paused) != 0) return false;
  plan.*pauseFd = paused[1];
  std::optional<TArmedFaults> armed;
  armed.emplace(plan);
  const pid_t child = fork();
  if (child == 0) {
    (void)ConvertJpegsToPdf(paths, output);  // killed at the pause, before it answers
    _exit(0);                                // only reached if the pause never came
  }
  armed.reset();
  close(paused[1]);
  char signal = 0;
  const bool pausedThere = read(paused[0], &signal, 1) == 1;
  close(paused[0]);
  if (pausedThere) atPause(child);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return pausedThere && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(FaultedConversion, ProcessKilledWhileCopyingAnImageLeavesTheOldFileWholeAndNothingBeside) {
  for (const bool unnamedFile : {true, false}) {
    SCOPED_TRACE(unnamedFile ? "unnamed file" : "named file");
    PrepareOutput(true);
    fs::permissions(output,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    std::optional<struct stat> document;
    ASSERT_TRUE(KillWhenPaused(
        {.RefuseUnnamedFile = !unnamedFile}, &TFaultPlan::PauseMidImageFd,
        [&](pid_t child) { document = DocumentOfChild(child, dir.Path()); }, {first, second}, output))
        << "the conversion ended before it copied any image";
    ASSERT_TRUE(document.has_value()) << "no document among the child's files";
    EXPECT_GT(document->st_size, 677) << "the document holds part of the first image";
    EXPECT_LT(document->st_size, 677 + 3 * 1024 * 1024) << "but not all of it";
    // Though the old file may be read by all, the unfinished document may not.
    EXPECT_EQ(document->st_mode & 0777, 0600u);
    if (!unnamedFile) {
      // A kill leaves the hidden file; the next run's user sees it named so.
      for (const std::string& name : HiddenDocuments(dir)) fs::remove(dir / name);
    }
    ExpectNothingLost(crWriteFailed, true);
  }
}

// A kill once the finished document has a name: a new output is complete
// under its own name and nothing else is there; an old file is still whole,
// and the complete new document stays beside it under a hidden name, which
// the README states.
TEST_F(FaultedConversion, ProcessKilledOnceTheDocumentIsLinkedLeavesNoHalfWrittenFile) {
  for (const bool withOldDocument : {false, true}) {
    SCOPED_TRACE(withOldDocument ? "old document" : "no old document");
    PrepareOutput(withOldDocument);
    ASSERT_TRUE(KillWhenPaused(
        {}, &TFaultPlan::PauseAfterLinkFd, [](pid_t) {}, {first, second}, output));
    const std::vector<std::string> hidden = HiddenDocuments(dir);
    if (withOldDocument) {
      EXPECT_EQ(ReadFile(output), kOldDocument);
      ASSERT_EQ(hidden.size(), 1u);
      EXPECT_EQ(CheckDocument(dir / hidden[0], {{first, 640, 480, false}, {second, 300, 200, true}}), "");
      fs::remove(dir / hidden[0]);
      ExpectNothingLost(crWriteFailed, true);
    } else {
      EXPECT_TRUE(hidden.empty());
      ExpectNothingLost(crSuccess, false);
    }
  }
}

TEST_F(FaultedConversion, StopWhileCopyingABigImageEndsTheCopySoon) {
  PrepareOutput(true);
  std::atomic<bool> stop{false};
  TArmedFaults armed({.StopMidImage = &stop});
  TConvertOptions options;
  options.StopRequested = &stop;
  const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output, options);
  EXPECT_EQ(report.Result, crWriteFailed);
  EXPECT_EQ(report.OutputReason, "interrupted");
  // One piece of the copy at most went out after the stop.
  EXPECT_LT(DocumentBytesWritten(), 2u * 1024 * 1024);
  ExpectNothingLost(report.Result, true);
}

// A file whose size says 0 bytes though it reads as a JPEG file, as a
// pseudo-file of /proc does (a folder-mate may link one there): only the
// bytes its size promises are copied, so only those are checked, and it is
// named unusable rather than embedded as an empty image.
TEST_F(FaultedConversion, FileWhoseSizeSaysNothingIsNotEmbeddedEmpty) {
  PrepareOutput(true);
  TArmedFaults armed({.InputPath = second, .InputFault = TInputFault::SizeSaysNothing});
  const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output);
  EXPECT_GE(FaultsStruck(), 1);
  ASSERT_EQ(report.UnusableImages.size(), 1u);
  EXPECT_EQ(report.UnusableImages[0].Reason, "not a JPEG file");
  EXPECT_EQ(report.Result, 1);
  ExpectNothingLost(crWriteFailed, true);
}

// The flush to the disk before an old file is replaced may take seconds; a
// stop asked for meanwhile still leaves the old file in place.
TEST_F(FaultedConversion, StopWhileFlushingToDiskLeavesTheOldDocument) {
  for (const bool unnamedFile : {true, false}) {
    SCOPED_TRACE(unnamedFile ? "unnamed file" : "named file");
    PrepareOutput(true);
    std::atomic<bool> stop{false};
    TArmedFaults armed({.RefuseUnnamedFile = !unnamedFile, .StopDuringSync = &stop});
    TConvertOptions options;
    options.StopRequested = &stop;
    const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output, options);
    EXPECT_TRUE(stop);
    EXPECT_EQ(report.Result, crWriteFailed);
    EXPECT_EQ(report.OutputReason, "interrupted");
    ExpectNothingLost(report.Result, true);
  }
}

TEST(UnfinishedDocument, IsCreatedReadableByItsOwnerAloneAndWidenedOnceComplete) {
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 500));
  for (const bool unnamedFile : {true, false}) {
    SCOPED_TRACE(unnamedFile ? "unnamed file" : "named file");
    // In a child, whose file-creation mask may be set: a new document takes
    // the mode the mask allows, an old one keeps its own.
    const std::string output = dir / "new.pdf";
    const int answer = RunInChild([&] {
      umask(027);
      TArmedFaults armed({.RefuseUnnamedFile = !unnamedFile});
      const TConvertResult result = ConvertJpegsToPdf({image}, output);
      return result == crSuccess ? static_cast<int>(DocumentCreationMode()) : result;
    });
    EXPECT_EQ(answer, 0600);
    struct stat st {};
    ASSERT_EQ(stat(output.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    chmod(output.c_str(), 0604);
    ASSERT_EQ(ConvertJpegsToPdf({image}, output), crSuccess);
    ASSERT_EQ(stat(output.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    fs::remove(output);
  }
}

// Where only documents may be replaced, the output is judged by the very file
// the document would replace: a photo renamed over the old document after the
// look at the output, before its first bytes are read, is not taken for it.
TEST_F(FaultedConversion, PhotoSwappedOverTheOutputIsNotTakenForTheDocument) {
  PrepareOutput(true);
  const std::string photo = dir / "replacement";
  const std::string photoBytes = PaddedTo(JpegHeader(64, 48, 3), 900);
  WriteFile(photo, photoBytes);
  TArmedFaults armed({.OutputPath = output, .OutputReplacement = photo});
  TConvertOptions options;
  options.ReplaceOnlyDocuments = true;
  const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output, options);
  EXPECT_EQ(FaultsStruck(), 1);
  EXPECT_EQ(Outcome(report),
            "-1 cannot be read to tell whether it is a PDF document (replaced by another file while it "
            "was being opened); not replaced");
  EXPECT_TRUE(ReadFile(output) == photoBytes) << "the photo is kept";
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"first.jpg", "out.pdf", "second.jpg"}));
}

// Where only documents may be replaced, the document replaces only the file
// the check saw, as the check saw it: a photo that another program puts at
// the output while the document is written (a new file where none stood, one
// renamed over the old document, or the old document overwritten in place)
// is kept, the run answers crBadOutput and nothing is left beside it. The
// window's call, which asked before replacing, replaces whatever stands
// there, as before. Where the file system cannot swap two names or rename
// without replacing, a last look just before the rename still sees these.
struct TRaceCase {
  const char* Name;
  TOutputRace Race;
  bool UnnamedFile;
  bool RenameFlags;
  bool OnlyDocuments;
};

void PrintTo(const TRaceCase& c, std::ostream* os) { *os << c.Name; }

class RacedOutput : public FaultedConversion, public ::testing::WithParamInterface<TRaceCase> {};

TEST_P(RacedOutput, KeepsWhatAppearedWhereOnlyDocumentsGo) {
  const TRaceCase& c = GetParam();
  const bool oldDocument = c.Race != TOutputRace::NewFileAppears;
  const std::string oldBytes = "%PDF-1.4\nthe user's old document\n";
  const std::string photo = PaddedTo(JpegHeader(64, 48, 3), 900);
  fs::remove(output);
  if (oldDocument) WriteFile(output, oldBytes);
  std::string raced = photo;
  if (c.Race == TOutputRace::OverwrittenInPlace) raced = photo.substr(0, 16) + oldBytes.substr(16);
  TArmedFaults armed({.RefuseUnnamedFile = !c.UnnamedFile,
                      .OutputPath = output,
                      .OutputRace = c.Race,
                      .OutputRaceBytes = c.Race == TOutputRace::OverwrittenInPlace ? photo.substr(0, 16) : photo,
                      .NoRenameFlags = !c.RenameFlags});
  TConvertOptions options;
  options.ReplaceOnlyDocuments = c.OnlyDocuments;
  const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output, options);
  EXPECT_GE(FaultsStruck(), 1) << "the race happened";
  std::vector<std::string> names = {"first.jpg", "out.pdf", "second.jpg"};
  if (c.OnlyDocuments) {
    EXPECT_EQ(Outcome(report), "-1 changed while the document was written; not replaced");
    if (c.Race == TOutputRace::ReplacedByFolder) {
      EXPECT_TRUE(fs::is_directory(output) && ReadFile(output + "/photo.jpg") == raced) << "the folder is kept";
    } else {
      EXPECT_TRUE(ReadFile(output) == raced) << "the photo is kept";
    }
  } else {
    EXPECT_EQ(report.Result, crSuccess) << report.OutputReason;
    EXPECT_EQ(CheckDocument(output, {{first, 640, 480, false}, {second, 300, 200, true}}), "");
  }
  EXPECT_EQ(dir.Names(), names) << "nothing left behind";
}

INSTANTIATE_TEST_SUITE_P(
    PuttingInPlace, RacedOutput,
    ::testing::Values(TRaceCase{"NewFileUnnamed", TOutputRace::NewFileAppears, true, true, true},
                      TRaceCase{"NewFileNamed", TOutputRace::NewFileAppears, false, true, true},
                      TRaceCase{"NewFileNamedNoRenameFlags", TOutputRace::NewFileAppears, false, false, true},
                      TRaceCase{"MovedOverUnnamed", TOutputRace::MovedOver, true, true, true},
                      TRaceCase{"MovedOverNamed", TOutputRace::MovedOver, false, true, true},
                      TRaceCase{"MovedOverNoRenameFlags", TOutputRace::MovedOver, true, false, true},
                      TRaceCase{"InPlaceUnnamed", TOutputRace::OverwrittenInPlace, true, true, true},
                      TRaceCase{"InPlaceNamed", TOutputRace::OverwrittenInPlace, false, true, true},
                      TRaceCase{"InPlaceNoRenameFlags", TOutputRace::OverwrittenInPlace, true, false, true},
                      // Swapped out, a folder must be swapped back: a plain
                      // rename cannot move it over the document.
                      TRaceCase{"FolderUnnamed", TOutputRace::ReplacedByFolder, true, true, true},
                      TRaceCase{"FolderNamed", TOutputRace::ReplacedByFolder, false, true, true},
                      TRaceCase{"FolderNoRenameFlags", TOutputRace::ReplacedByFolder, true, false, true},
                      TRaceCase{"WindowNewFile", TOutputRace::NewFileAppears, true, true, false},
                      TRaceCase{"WindowMovedOver", TOutputRace::MovedOver, true, true, false},
                      TRaceCase{"WindowInPlace", TOutputRace::OverwrittenInPlace, false, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The guarded commit changes nothing where nothing races it: a new document
// takes its name and an old one is replaced, with or without the file
// system's swap and no-replace renames, and nothing is left beside it.
TEST_F(FaultedConversion, UnracedDocumentTakesItsPlaceWhereOnlyDocumentsGo) {
  for (const bool oldDocument : {false, true}) {
    for (const bool unnamedFile : {true, false}) {
      for (const bool renameFlags : {true, false}) {
        SCOPED_TRACE(std::string(oldDocument ? "old document" : "new") + (unnamedFile ? ", unnamed" : ", named") +
                     (renameFlags ? "" : ", no rename flags"));
        fs::remove(output);
        if (oldDocument) WriteFile(output, "%PDF-1.4\nold\n");
        TArmedFaults armed({.RefuseUnnamedFile = !unnamedFile, .NoRenameFlags = !renameFlags});
        TConvertOptions options;
        options.ReplaceOnlyDocuments = true;
        const TConvertReport report = ConvertJpegsToPdfReporting({first, second}, output, options);
        EXPECT_EQ(report.Result, crSuccess) << report.OutputReason;
        EXPECT_EQ(CheckDocument(output, {{first, 640, 480, false}, {second, 300, 200, true}}), "");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"first.jpg", "out.pdf", "second.jpg"}));
      }
    }
  }
}

// Where /proc does not show the file-creation mask, a new document still
// takes the mode the mask allows, learnt from an empty file made and removed
// in its folder. The mask is never set, not even for a moment: it belongs to
// the whole process, and another thread (the window's preview) may be making
// files meanwhile.
TEST(UnfinishedDocument, NewDocumentsModeIsLearntWithoutSettingTheMask) {
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 500));
  for (const bool procShown : {true, false}) {
    for (const bool unnamedFile : {true, false}) {
      SCOPED_TRACE(std::string(procShown ? "/proc shown" : "/proc hidden") +
                   (unnamedFile ? ", unnamed file" : ", named file"));
      const std::string output = dir / "new.pdf";
      const std::string outcome = RunInChildForText([&] {
        umask(027);
        TArmedFaults armed({.RefuseUnnamedFile = !unnamedFile, .HideProcessStatus = !procShown});
        const TConvertReport report = ConvertJpegsToPdfReporting({image}, output);
        return Outcome(report) + ", /proc hidden " + std::to_string(FaultsStruck()) + " times, umask called " +
               std::to_string(UmaskCalls()) + " times, created as " + std::to_string(DocumentCreationMode());
      });
      EXPECT_EQ(outcome, "-2 , /proc hidden " + std::string(procShown ? "0" : "1") +
                             " times, umask called 0 times, created as " + std::to_string(0600));
      struct stat st {};
      ASSERT_EQ(stat(output.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u);
      fs::remove(output);
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"image.jpg"}) << "the empty file is removed";
    }
  }
}

// A run of zeros where a marker belongs is passed in one step: a start marker
// followed by 2 GiB of a sparse file's hole takes a handful of reads, and 8 MiB
// of written zeros a read per 256 KiB. The frame header after the zeros must
// be found, so the reads counted are those that looked through the run.
TEST(ZeroRun, IsPassedInBulk) {
  TTempDir dir;
  // Zeros stepped over two at a time come out at the marker 0 whose length 2
  // leads to the frame header.
  const std::string frame = Bytes({0x00, 0x02}) + FrameHeader(0xFFC0, 64, 48, 3);
  const std::string sparse = dir / "sparse.jpg";
  WriteFile(sparse, "\xFF\xD8");
  ASSERT_EQ(truncate(sparse.c_str(), off_t{2} << 30), 0);
  {
    std::ofstream out(sparse, std::ios::binary | std::ios::app);
    out << frame;
  }
  const std::string written = dir / "written.jpg";
  WriteFile(written, "\xFF\xD8" + std::string(8 << 20, '\0') + frame);
  struct {
    std::string Path;
    uint64_t FewestReads;
    uint64_t MostReads;
  } cases[] = {{sparse, 2, 8}, {written, (8 << 20) / (256 << 10), 8 * 4 + 8}};
  for (const auto& c : cases) {
    int32_t width = 0, height = 0;
    bool cmyk = false;
    ResetReadCalls();
    EXPECT_TRUE(ReadJpegInfo(c.Path, width, height, cmyk)) << c.Path;
    EXPECT_EQ(width, 64) << c.Path;
    EXPECT_GE(ReadCalls(), c.FewestReads) << c.Path;
    EXPECT_LE(ReadCalls(), c.MostReads) << c.Path;
  }
}

}  // namespace
