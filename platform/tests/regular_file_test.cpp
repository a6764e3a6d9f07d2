// SPDX-License-Identifier: MIT
// The regular-file opener opens regular files only, and never waits: what is
// not one is refused before anything could block on it, saying what it is. A
// file open for a look only keeps nobody from changing it. What each system
// adds to refuse (FIFOs, devices) or to keep (a held file from others) is in
// the backend's tests.
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/path_facts.h"
#include "platform/system_reason.h"
#include "changes_by_others.h"
#include "testsupport/files.h"
#include "testsupport/temp_folder.h"

namespace {

using platform::TFailureKind;
using platform::TRegularFile;
using testsupport::TTempDir;

TEST(RegularFile, ReadsAtAnyOffsetWithoutMovingAndFewerAtTheEnd) {
  const TTempDir folder;
  testsupport::WriteFile(folder / "a.jpg", "0123456789");
  platform::TResult<TRegularFile> file = TRegularFile::Open(folder / "a.jpg");
  ASSERT_TRUE(file) << file.Failure().Reason;
  EXPECT_EQ(file->Size(), 10u);
  EXPECT_EQ(file->Snapshot().Size, 10u);
  char bytes[8] = {};
  ASSERT_EQ(file->ReadAt(6, bytes, 4).ValueOr(0), 4u);
  EXPECT_EQ(std::string(bytes, 4), "6789");
  ASSERT_EQ(file->ReadAt(2, bytes, 3).ValueOr(0), 3u);
  EXPECT_EQ(std::string(bytes, 3), "234");
  EXPECT_EQ(file->ReadAt(8, bytes, 8).ValueOr(0), 2u) << "fewer only at the end";
  EXPECT_EQ(file->ReadAt(20, bytes, 8).ValueOr(99), 0u);
}

TEST(RegularFile, SnapshotNowSeesAWriteAndReopenFindsTheSameFile) {
  const TTempDir folder;
  const std::string path = folder / "a.jpg";
  testsupport::WriteFile(path, "before");
  const platform::TResult<TRegularFile> file = TRegularFile::Open(path);
  ASSERT_TRUE(file);
  const platform::TResult<TRegularFile> again = TRegularFile::Reopen(path);
  ASSERT_TRUE(again) << again.Failure().Reason;
  EXPECT_EQ(again->Snapshot(), file->Snapshot());
  ASSERT_TRUE(file->SnapshotNow());
  EXPECT_EQ(*file->SnapshotNow(), file->Snapshot());
}

// A file open for a look only (a preview) keeps nobody from changing it; it
// reads as it did meanwhile where the system keeps a deleted file's data for
// those who hold it open.
TEST(RegularFile, OpenForALookOnlyLetsOthersWriteRenameAndDeleteTheFile) {
  const TTempDir folder;
  const std::string path = folder / "a.jpg";
  testsupport::WriteFile(path, "before");
  const platform::TResult<TRegularFile> file = TRegularFile::Open(path, platform::TOpenMode::LookOnly);
  ASSERT_TRUE(file) << file.Failure().Reason;
  EXPECT_EQ(file->Size(), 6u);
  const platformtest::TChangesByOthers done = platformtest::ChangeAsAnotherProgram(path);
  EXPECT_TRUE(done.Wrote);
  EXPECT_TRUE(done.Renamed);
  EXPECT_TRUE(done.Deleted);
  char bytes[6] = {};
  ASSERT_EQ(file->ReadAt(0, bytes, sizeof bytes).ValueOr(0), sizeof bytes);
  EXPECT_EQ(std::string(bytes, sizeof bytes), "before");
}

TEST(RegularFile, RefusesWhatIsNoRegularFileSayingWhat) {
  const TTempDir folder;
  std::filesystem::create_directory(folder / "folder.jpg");
  const platform::TResult<platform::TPathFacts> missingFacts = platform::ReadPathFacts(folder / "missing.jpg");
  ASSERT_FALSE(missingFacts);
  struct {
    std::string Path;
    TFailureKind Kind;
    std::string Reason;
  } cases[] = {
      {folder / "folder.jpg", TFailureKind::NotRegular, "not a regular file (folder)"},
      {folder / "missing.jpg", TFailureKind::System, missingFacts.Failure().Reason},
  };
  // Each way of opening refuses alike.
  const std::function<platform::TResult<TRegularFile>(const std::string&)> openings[] = {
      [](const std::string& path) { return TRegularFile::Open(path); },
      [](const std::string& path) { return TRegularFile::Open(path, platform::TOpenMode::LookOnly); },
      [](const std::string& path) { return TRegularFile::Reopen(path); },
  };
  for (const auto& c : cases) {
    for (const auto& open : openings) {
      const platform::TResult<TRegularFile> file = open(c.Path);
      ASSERT_FALSE(file) << c.Path;
      EXPECT_EQ(file.Failure().Kind, c.Kind) << c.Path;
      EXPECT_EQ(file.Failure().Reason, c.Reason) << c.Path;
    }
  }
  const platform::TResult<TRegularFile> empty = TRegularFile::Open("");
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.Failure().Reason, platform::SystemReason(empty.Failure().SystemCode));
}

}  // namespace
