// SPDX-License-Identifier: MIT
// Which two looks at files count as one file: the same identity, or, as an
// overlay mount shows a lower file, the same inode, size and modification
// time under another device; a look with the index alone tells only another
// file; and two paths name one file by any spelling.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_identity.h"
#include "platform/path_facts.h"
#include "platform/regular_file.h"
#include "testsupport/files.h"
#include "testsupport/temp_folder.h"

namespace {

using platform::SameFile;
using platform::TFileSnapshot;
using testsupport::TTempDir;

// A look at a file with its exact identity (volume, id, high half of the id)
// and one with its index alone.
TFileSnapshot Exact(uint64_t volume, uint64_t index, uint64_t high, uint64_t size, int64_t modified) {
  return {{index, platform::TFileIdentity::TExact{volume, index, high}}, size, modified, 0};
}
TFileSnapshot IndexOnly(uint64_t index, uint64_t size, int64_t modified) { return {{index, {}}, size, modified, 0}; }

TEST(SameFile, Rule) {
  using platform::TSameness;
  const TFileSnapshot file = Exact(10, 500, 0, 700, 1'000);
  struct {
    const char* Name;
    TFileSnapshot Other;
    TSameness Seen;
  } cases[] = {
      {"itself", file, TSameness::Same},
      {"same file, touched since", Exact(10, 500, 0, 800, 3'000), TSameness::Same},
      {"overlay's view of it", Exact(99, 500, 0, 700, 1'000), TSameness::Same},
      {"same inode elsewhere, other size", Exact(99, 500, 0, 701, 1'000), TSameness::Different},
      {"same inode elsewhere, other time", Exact(99, 500, 0, 700, 1'001), TSameness::Different},
      {"other inode, same device", Exact(10, 501, 0, 700, 1'000), TSameness::Different},
      {"other high half of a 128-bit id", Exact(10, 500, 1, 701, 1'000), TSameness::Different},
      // Without the exact identity only another index tells another file.
      {"index alone, another index", IndexOnly(501, 700, 1'000), TSameness::Different},
      {"index alone, the same index", IndexOnly(500, 9, 9), TSameness::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::CompareFiles(file, c.Other), c.Seen) << c.Name;
    EXPECT_EQ(platform::CompareFiles(c.Other, file), c.Seen) << c.Name << ", the other way round";
    // What may be the same file counts as the same, so that a photo is never
    // taken for another file that could be it.
    EXPECT_EQ(SameFile(file, c.Other), c.Seen != TSameness::Different) << c.Name;
  }
}

// An opened file whose index agrees with another look is told apart by its
// exact identity, asked then.
TEST(SameFile, AnOpenedFileIsToldApartByItsExactIdentity) {
  const TTempDir folder;
  testsupport::WriteFile(folder / "a.jpg", "photo");
  testsupport::WriteFile(folder / "b.jpg", "photo");
  const platform::TResult<platform::TRegularFile> a = platform::TRegularFile::Open(folder / "a.jpg");
  const platform::TResult<platform::TPathFacts> b = platform::ReadPathFacts(folder / "b.jpg");
  ASSERT_TRUE(a) << a.Failure().Reason;
  ASSERT_TRUE(b) << b.Failure().Reason;
  const platform::TResult<platform::TFileIdentity> exact = a->ExactIdentity();
  ASSERT_TRUE(exact) << exact.Failure().Reason;
  ASSERT_TRUE(exact->Exact.has_value());
  // b's look with a's index, as another volume's file could have it.
  TFileSnapshot other = b->Snapshot;
  other.Identity.Index = a->Snapshot().Identity.Index;
  other.Identity.Exact->Volume = exact->Exact->Volume + 1;
  other.Size = a->Size() + 1;
  EXPECT_FALSE(SameFile(*a, other));
  TFileSnapshot itself = a->Snapshot();
  itself.Identity = *exact;
  EXPECT_TRUE(SameFile(*a, itself));
}

TEST(SameFile, PathsNameOneFileByAnySpelling) {
  const TTempDir folder;
  testsupport::WriteFile(folder / "a.jpg", "photo");
  testsupport::WriteFile(folder / "b.jpg", "photo");
  std::filesystem::create_directory(folder / "sub");
  std::filesystem::create_hard_link(folder / "a.jpg", folder / "hard.jpg");
  struct {
    std::string Other;
    bool Same;
  } cases[] = {
      {folder / "a.jpg", true},    {folder / "sub/../a.jpg", true}, {folder / "./a.jpg", true},
      {folder / "hard.jpg", true}, {folder / "b.jpg", false},       {folder / "missing.jpg", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(folder / "a.jpg", c.Other), c.Same) << c.Other;
  EXPECT_FALSE(SameFile(folder / "missing.jpg", folder / "missing.jpg")) << "nothing is not one file";
}

// The command line compares paths by their facts, the library opened files by
// their snapshots: both must see one file alike.
TEST(SameFile, FactsAndOpeningSeeOneFileAlike) {
  const TTempDir folder;
  testsupport::WriteFile(folder / "a.jpg", "photo bytes");
  const platform::TResult<platform::TPathFacts> facts = platform::ReadPathFacts(folder / "a.jpg");
  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(folder / "a.jpg");
  ASSERT_TRUE(facts) << facts.Failure().Reason;
  ASSERT_TRUE(file) << file.Failure().Reason;
  EXPECT_TRUE(SameFile(*file, facts->Snapshot));
  EXPECT_EQ(facts->Snapshot.Identity.Index, file->Snapshot().Identity.Index);
  EXPECT_EQ(facts->Snapshot.Size, file->Snapshot().Size);
  EXPECT_EQ(facts->Snapshot.Modified, file->Snapshot().Modified);
  EXPECT_FALSE(facts->IsFolder);
  EXPECT_TRUE(facts->Modified.has_value());
}

}  // namespace
