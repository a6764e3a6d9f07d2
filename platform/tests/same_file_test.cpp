// SPDX-License-Identifier: MIT
// Which two looks at files count as one file: the same identity, or, as an
// overlay mount shows a lower file, the same inode, size and modification
// time under another device; and two paths name one file by any spelling.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_identity.h"
#include "platform/path_facts.h"
#include "platform/regular_file.h"
#include "temp_folder.h"

namespace {

using platform::SameFile;
using platform::TFileSnapshot;
using platformtest::TTempFolder;

TEST(SameFile, Rule) {
  const TFileSnapshot file{{10, 500}, 700, 1'000, 2'000};
  struct {
    const char* Name;
    TFileSnapshot Other;
    bool Same;
  } cases[] = {
      {"itself", file, true},
      {"same file, touched since", {{10, 500}, 800, 3'000, 4'000}, true},
      {"overlay's view of it", {{99, 500}, 700, 1'000, 5'000}, true},
      {"same inode elsewhere, other size", {{99, 500}, 701, 1'000, 2'000}, false},
      {"same inode elsewhere, other time", {{99, 500}, 700, 1'001, 2'000}, false},
      {"other inode, same device", {{10, 501}, 700, 1'000, 2'000}, false},
      {"other high half of a 128-bit id", {{10, 500, 1}, 700, 1'000, 2'000}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(file, c.Other), c.Same) << c.Name;
}

TEST(SameFile, PathsNameOneFileByAnySpelling) {
  const TTempFolder folder;
  platformtest::WriteFile(folder / "a.jpg", "photo");
  platformtest::WriteFile(folder / "b.jpg", "photo");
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
  const TTempFolder folder;
  platformtest::WriteFile(folder / "a.jpg", "photo bytes");
  const platform::TResult<platform::TPathFacts> facts = platform::ReadPathFacts(folder / "a.jpg");
  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(folder / "a.jpg");
  ASSERT_TRUE(facts) << facts.Failure().Reason;
  ASSERT_TRUE(file) << file.Failure().Reason;
  EXPECT_EQ(facts->Snapshot, file->Snapshot());
  EXPECT_FALSE(facts->IsFolder);
  EXPECT_TRUE(facts->Modified.has_value());
}

}  // namespace
