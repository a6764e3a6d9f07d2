// Faults at exact points of a conversion, made to happen on purpose through
// file_faults: an image that changes between its check and its copy, a step of
// putting the document in place that fails, a full disk on the paths the
// plain tests do not take, and a process killed in the middle of writing.
// Whatever happens, the answer says so, the output path holds what it held
// before unless the answer is success, no image is changed, and nothing is
// left beside the output.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "document_check.h"
#include "file_faults.h"
#include "pdfassembly/convert.h"
#include "test_support.h"

namespace {

using namespace testsupport;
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
    WriteFile(first, PaddedTo(JpegHeader(640, 480, 3), 3 * 1024 * 1024 + 17));
    WriteFile(second, PaddedTo(JpegHeader(300, 200, 4), 2000));
  }

  void PrepareOutput(bool withOldDocument) {
    fs::remove(output);
    if (withOldDocument) WriteFile(output, kOldDocument);
    namesBefore = dir.Names();
    imagesBefore = {ReadFile(first), ReadFile(second)};
  }

  // Everything the user had is as it was, except what the fault itself did
  // to the image named faulted; on success the document is sound instead.
  void ExpectNothingLost(TConvertResult result, bool withOldDocument,
                         const std::string& faulted = "") {
    if (result == crSuccess) {
      EXPECT_EQ(CheckDocument(output, {{first, 640, 480, false}, {second, 300, 200, true}}), "");
    } else if (withOldDocument) {
      EXPECT_EQ(ReadFile(output), kOldDocument);
    } else {
      EXPECT_FALSE(fs::exists(output));
    }
    const std::vector<std::string> images = {first, second};
    for (size_t i = 0; i < images.size(); ++i) {
      if (images[i] != faulted) EXPECT_TRUE(ReadFile(images[i]) == imagesBefore[i]) << images[i];
    }
    auto withoutFaulted = [&](std::vector<std::string> names) {
      names.erase(std::remove(names.begin(), names.end(), fs::path(faulted).filename().string()),
                  names.end());
      return names;
    };
    std::vector<std::string> expected = withoutFaulted(namesBefore);
    if (result == crSuccess && !withOldDocument) expected.push_back("out.pdf");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(withoutFaulted(dir.Names()), expected) << "nothing left behind";
  }

  TTempDir dir;
  const std::string first = dir / "first.jpg";
  const std::string second = dir / "second.jpg";
  const std::string output = dir / "out.pdf";
  std::vector<std::string> namesBefore;
  std::vector<std::string> imagesBefore;
};

TEST_F(FaultedConversion, ImageThatChangesBetweenCheckAndCopyFailsTheConversion) {
  struct {
    TInputFault Fault;
    bool RefuseKernelCopy;
    const char* Name;
  } cases[] = {
      {TInputFault::Vanish, false, "vanishes"},
      {TInputFault::BecomeFifo, false, "becomes a FIFO"},
      {TInputFault::ShrinkAfterSize, false, "shrinks during an in-kernel copy"},
      {TInputFault::ShrinkAfterSize, true, "shrinks during a buffered copy"},
  };
  for (const auto& c : cases) {
    for (const bool withOldDocument : {false, true}) {
      for (const std::string& faulted : {first, second}) {
        MakeImages();
        PrepareOutput(withOldDocument);
        TFaultPlan plan{.InputPath = faulted, .InputFault = c.Fault,
                        .RefuseKernelCopy = c.RefuseKernelCopy};
        TArmedFaults armed(plan);
        const TConvertResult result = ConvertJpegsToPdf({first, second}, output);
        SCOPED_TRACE(std::string(c.Name) + ", " + faulted +
                     (withOldDocument ? ", old document" : ", no old document"));
        EXPECT_EQ(FaultsStruck(), 1);
        EXPECT_EQ(result, crWriteFailed);
        ExpectNothingLost(result, withOldDocument, faulted);
      }
    }
  }
}

TEST_F(FaultedConversion, FailureWhilePuttingTheDocumentInPlaceLeavesTheOutputAsItWas) {
  const TCommitFault faults[] = {TCommitFault::Fsync, TCommitFault::Link, TCommitFault::Close,
                                 TCommitFault::Rename};
  for (const TCommitFault fault : faults) {
    for (const bool unnamedFile : {true, false}) {
      for (const bool withOldDocument : {false, true}) {
        // The document is flushed to the disk only when it replaces a file,
        // and only an unnamed document needs a name.
        if (fault == TCommitFault::Fsync && !withOldDocument) continue;
        if (fault == TCommitFault::Link && !unnamedFile) continue;
        PrepareOutput(withOldDocument);
        TArmedFaults armed({.CommitFault = fault, .RefuseUnnamedFile = !unnamedFile});
        const TConvertResult result = ConvertJpegsToPdf({first, second}, output);
        SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) +
                     (unnamedFile ? ", unnamed file" : ", named file") +
                     (withOldDocument ? ", old document" : ", no old document"));
        EXPECT_GE(FaultsStruck(), 1);
        EXPECT_EQ(result, crWriteFailed);
        ExpectNothingLost(result, withOldDocument);
      }
    }
  }
}


TEST_F(FaultedConversion, FullDiskInABufferedCopyOrANamedFileLeavesTheOutputAsItWas) {
  PrepareOutput(false);
  ASSERT_EQ(ConvertJpegsToPdf({first, second}, output), crSuccess);
  const rlim_t documentSize = fs::file_size(output);
  // The first image's data starts at byte 677 and runs for 3 MiB: limits in its
  // first buffer piece, in a later piece, in the second image's dictionary, and
  // in the last bytes of the document.
  const rlim_t firstImageEnd = 677 + 3 * 1024 * 1024 + 17;
  const rlim_t limits[] = {1000, 2 * 1024 * 1024, firstImageEnd + 100, documentSize - 1};
  for (const bool refuseKernelCopy : {true, false}) {
    for (const bool unnamedFile : {true, false}) {
      if (!refuseKernelCopy && unnamedFile) continue;  // the plain tests' path
      for (const bool withOldDocument : {false, true}) {
        for (const rlim_t limit : limits) {
          PrepareOutput(withOldDocument);
          TArmedFaults armed({.RefuseUnnamedFile = !unnamedFile, .RefuseKernelCopy = refuseKernelCopy});
          const TConvertResult result = ConvertWithDiskFullAt(limit, {first, second}, output);
          SCOPED_TRACE("limit " + std::to_string(limit) +
                       (refuseKernelCopy ? ", buffered copy" : ", in-kernel copy") +
                       (unnamedFile ? ", unnamed file" : ", named file") +
                       (withOldDocument ? ", old document" : ", no old document"));
          EXPECT_EQ(result, crWriteFailed);
          ExpectNothingLost(result, withOldDocument);
        }
        // With room for all of it the same path succeeds.
        PrepareOutput(withOldDocument);
        TArmedFaults armed({.RefuseUnnamedFile = !unnamedFile, .RefuseKernelCopy = refuseKernelCopy});
        const TConvertResult result = ConvertWithDiskFullAt(RLIM_INFINITY, {first, second}, output);
        EXPECT_EQ(result, crSuccess);
        ExpectNothingLost(result, withOldDocument);
      }
    }
  }
}

// The size of the child's unnamed document, found among its open files: the
// one in dir whose name the kernel shows as deleted.
std::optional<uint64_t> UnnamedDocumentSize(pid_t child, const fs::path& dir) {
  const fs::path fds = "/proc/" + std::to_string(child) + "/fd";
  for (const auto& entry : fs::directory_iterator(fds)) {
    std::error_code error;
    const std::string target = fs::read_symlink(entry.path(), error).string();
    if (error || target.rfind(dir.string() + "/", 0) != 0 ||
        target.find("(deleted)") == std::string::npos) {
      continue;
    }
    struct stat st {};
    if (stat(entry.path().c_str(), &st) == 0) return static_cast<uint64_t>(st.st_size);
  }
  return std::nullopt;
}

TEST_F(FaultedConversion, ProcessKilledWhileCopyingAnImageLeavesTheOldFileWholeAndNothingBeside) {
  for (const bool refuseKernelCopy : {false, true}) {
    SCOPED_TRACE(refuseKernelCopy ? "buffered copy" : "in-kernel copy");
    PrepareOutput(true);
    int paused[2];
    ASSERT_EQ(pipe(paused), 0);
    std::optional<TArmedFaults> armed;
    armed.emplace(TFaultPlan{.RefuseKernelCopy = refuseKernelCopy, .PauseMidImageFd = paused[1]});
    const pid_t child = fork();
    if (child == 0) {
      ConvertJpegsToPdf({first, second}, output);
      _exit(0);  // only reached if the pause never came
    }
    armed.reset();
    close(paused[1]);
    char signal = 0;
    const bool pausedMidImage = read(paused[0], &signal, 1) == 1;
    close(paused[0]);

    std::optional<uint64_t> written;
    if (pausedMidImage) written = UnnamedDocumentSize(child, dir.Path());
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    ASSERT_TRUE(pausedMidImage) << "the conversion ended before it copied any image";
    ASSERT_TRUE(written.has_value()) << "no unnamed document among the child's files";
    EXPECT_GT(*written, 677u) << "the document holds part of the first image";
    EXPECT_LT(*written, 677u + 3 * 1024 * 1024) << "but not all of it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ExpectNothingLost(crWriteFailed, true);
  }
}

}  // namespace
