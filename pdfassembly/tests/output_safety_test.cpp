// SPDX-License-Identifier: MIT
// The user's files are never lost: an output naming an input is refused, a
// failed write leaves the output path as it was, and only files the user may
// write are replaced.
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "conversion_fixtures.h"
#include "pdfassembly/convert.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using pdfassemblytest::ConvertWithDiskFullAt;
using pdfassemblytest::Outcome;
using namespace pdfassembly;
namespace fs = std::filesystem;

TEST(OutputSafety, OutputNamingAnInputIsRefusedInEverySpelling) {
  TTempDir dir;
  fs::create_directory(dir / "sub");
  const std::string photo = dir / "photo.jpg";
  const std::string other = dir / "other.jpg";
  const std::string bytes = JpegFile(64, 48, 3, 700);
  WriteFile(photo, bytes);
  WriteFile(other, JpegFile(32, 32, 3, 300));
  fs::create_hard_link(photo, dir / "hard.jpg");
  fs::create_symlink(photo, dir / "soft.jpg");
  fs::create_symlink(dir / "soft.jpg", dir / "soft-to-soft.jpg");

  const std::vector<std::string> outputs = {
      photo,
      dir.Path().string() + "/./photo.jpg",
      dir.Path().string() + "/sub/../photo.jpg",
      dir.Path().string() + "//photo.jpg",
      dir / "hard.jpg",
      dir / "soft.jpg",
      dir / "soft-to-soft.jpg",
  };
  const auto before = dir.Names();
  for (const std::string& output : outputs) {
    // The photo is listed second, so the refusal cannot hinge on the first entry.
    EXPECT_EQ(ConvertJpegsToPdf({other, photo}, output), crBadOutput) << output;
    EXPECT_EQ(ReadFile(photo), bytes) << output;
    EXPECT_EQ(dir.Names(), before) << output;
  }
  // Through a symbolic link the input itself may be listed and the link named as output.
  EXPECT_EQ(ConvertJpegsToPdf({dir / "soft.jpg"}, photo), crBadOutput);
  EXPECT_EQ(ReadFile(photo), bytes);
}

// Spellings that depend on the working folder or pass through a linked folder
// or a bind mount. Run in a child, which may change its working folder.
TEST(OutputSafety, OutputNamingAnInputIsRefusedThroughRelativeAndLinkedFolders) {
  TTempDir dir;
  fs::create_directory(dir / "sub");
  const std::string photo = dir / "photo.jpg";
  const std::string bytes = JpegFile(64, 48, 3, 700);
  WriteFile(photo, bytes);
  fs::create_symlink(dir.Path(), dir / "sub/back");  // a linked folder
  const auto before = dir.Names();

  struct {
    std::string Input;
    std::string Output;
  } cases[] = {
      {photo, "photo.jpg"},
      {"photo.jpg", photo},
      {"photo.jpg", "./photo.jpg"},
      {"./photo.jpg", "sub/../photo.jpg"},
      {photo, "sub/back/photo.jpg"},
      {"sub/back/photo.jpg", "photo.jpg"},
      {photo, dir / "sub/back/sub/back/photo.jpg"},
      {photo, "/proc/self/cwd/photo.jpg"},
  };
  for (const auto& c : cases) {
    const int answer = RunInChild([&] { return ConvertJpegsToPdf({c.Input}, c.Output); },
                                  [&] { return chdir(dir.Path().c_str()) == 0; });
    EXPECT_EQ(answer, crBadOutput) << c.Input << " -> " << c.Output;
    EXPECT_EQ(ReadFile(photo), bytes) << c.Output;
    EXPECT_EQ(dir.Names(), before) << c.Output;
  }
}

TEST(OutputSafety, OutputNamingAnInputThroughABindMountIsRefused) {
  TTempDir dir;
  fs::create_directory(dir / "photos");
  fs::create_directory(dir / "mirror");
  const std::string photo = dir / "photos/photo.jpg";
  const std::string bytes = JpegFile(64, 48, 3, 700);
  WriteFile(photo, bytes);

  // In a child with mounts of its own, so the bind vanishes with it.
  constexpr int kCannotMount = 1000;
  const int answer = RunInChild([&] {
    const std::string mirror = dir / "mirror";
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount((dir / "photos").c_str(), mirror.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return kCannotMount;
    }
    return ConvertJpegsToPdf({photo}, mirror + "/photo.jpg");
  });
  if (answer == kCannotMount) GTEST_SKIP() << "this system does not let the test bind a folder";
  EXPECT_EQ(answer, crBadOutput);
  EXPECT_EQ(ReadFile(photo), bytes);
  EXPECT_TRUE(fs::is_empty(dir / "mirror"));
  EXPECT_EQ(fs::directory_iterator(dir / "photos")->path(), photo);
}

// An overlay file system shows a file of its lower layer under its own
// device number: the photo listed through the overlay and the output named
// in the lower layer are one file, with the same inode, size and times.
TEST(OutputSafety, OutputNamingAnInputThroughAnOverlayIsRefused) {
  TTempDir dir;
  constexpr int kCannotMount = 1000;
  const int answer = RunInChild([&] {
    const std::string root = dir / "fs";
    fs::create_directory(root);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", root.c_str(), "tmpfs", 0, nullptr) != 0) {
      return kCannotMount;
    }
    for (const char* sub : {"/lower", "/upper", "/work", "/merged"}) fs::create_directory(root + sub);
    const std::string bytes = JpegFile(64, 48, 3, 700);
    WriteFile(root + "/lower/photo.jpg", bytes);
    const std::string options = "lowerdir=" + root + "/lower,upperdir=" + root + "/upper,workdir=" + root + "/work";
    if (mount("overlay", (root + "/merged").c_str(), "overlay", 0, options.c_str()) != 0) return kCannotMount;
    struct stat merged {
    }, lower{};
    stat((root + "/merged/photo.jpg").c_str(), &merged);
    stat((root + "/lower/photo.jpg").c_str(), &lower);
    if (merged.st_dev == lower.st_dev) return kCannotMount;  // not the case under test
    const int result = ConvertJpegsToPdf({root + "/merged/photo.jpg"}, root + "/lower/photo.jpg");
    return ReadFile(root + "/lower/photo.jpg") == bytes ? result : 2000;
  });
  if (answer == kCannotMount) GTEST_SKIP() << "this system does not let the test mount an overlay";
  EXPECT_EQ(answer, crBadOutput);
}

// Where only documents may be replaced (the command line without --force), a
// PDF document or an empty file is replaced, anything else kept, judged by
// the file the document would replace (through a link, its target). The
// window's call replaces any file. A hard link to the old output keeps the
// old content, since the document is a new file put in the name's place.
TEST(OutputSafety, OnlyDocumentsAreReplacedWhereAsked) {
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 400));
  const struct {
    const char* Name;
    std::string Bytes;
    bool Replaced;
  } cases[] = {
      {"a PDF document", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", true},
      {"just the signature", "%PDF-", true},
      {"an empty file", "", true},
      {"a photo", PaddedTo(JpegHeader(64, 48, 3), 700), false},
      {"a text", "dear diary\n", false},
      {"a cut signature", "%PDF", false},
      {"the signature after a byte", " %PDF-1.4\n", false},
  };
  for (const auto& c : cases) {
    for (const bool onlyDocuments : {true, false}) {
      for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(std::string(c.Name) + (onlyDocuments ? ", only documents" : ", any file") +
                     (throughLink ? ", through a link" : ""));
        const std::string old = dir / "old";
        WriteFile(old, c.Bytes);
        fs::create_hard_link(old, dir / "kept");
        if (throughLink) fs::create_symlink("old", dir / "link");
        TConvertOptions options;
        options.ReplaceOnlyDocuments = onlyDocuments;
        const TConvertReport report =
            ConvertJpegsToPdfReporting({image}, dir / (throughLink ? "link" : "old"), options);
        if (onlyDocuments && !c.Replaced) {
          EXPECT_EQ(Outcome(report), "-1 is not a PDF document; not replaced");
          EXPECT_EQ(ReadFile(old), c.Bytes);
        } else {
          EXPECT_EQ(report.Result, crSuccess) << report.OutputReason;
          EXPECT_EQ(ReadFile(old).substr(0, 9), "%PDF-1.2\n");
        }
        EXPECT_EQ(ReadFile(dir / "kept"), c.Bytes);
        EXPECT_EQ(fs::is_symlink(dir / "link"), throughLink);
        for (const char* name : {"old", "kept", "link"}) fs::remove(dir / name);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"image.jpg"});
      }
    }
  }
}

// Points inside a written document where a full disk is tried, found in the
// document itself: the start, inside and at the end of the header line, inside
// the page objects, at the start of the first image's data and inside each
// image's data, inside the cross-reference table, and inside the closing "%%EOF".
std::vector<rlim_t> FullDiskPoints(const std::string& document) {
  std::vector<size_t> points{0, 5};
  points.push_back(document.find('\n') + 1);
  points.push_back(document.find("/Type /Page\n") + 5);
  for (size_t image = document.find("/Subtype /Image"); image != std::string::npos;
       image = document.find("/Subtype /Image", image + 1)) {
    const size_t data = document.find("stream\n", image) + 7;
    points.push_back(data);
    points.push_back(data + (document.find("endstream", data) - data) / 2);
  }
  points.push_back(document.find("\nxref\n") + 100);
  points.push_back(document.size() - 4);
  points.push_back(document.size() - 1);
  return {points.begin(), points.end()};
}

TEST(OutputSafety, FullDiskAnywhereFailsAndLeavesTheOutputAsItWas) {
  TTempDir dir;
  const std::string a = dir / "a.jpg";
  const std::string b = dir / "b.jpg";
  WriteFile(a, JpegFile(640, 480, 3, 1000));
  WriteFile(b, JpegFile(300, 200, 4, 2000));
  const std::string a_bytes = ReadFile(a), b_bytes = ReadFile(b);
  // The document the run writes when the disk has room, written elsewhere.
  TTempDir elsewhere;
  ASSERT_EQ(ConvertJpegsToPdf({a, b}, elsewhere / "whole.pdf"), crSuccess);
  const std::string whole = ReadFile(elsewhere / "whole.pdf");
  const std::vector<rlim_t> limits = FullDiskPoints(whole);
  ASSERT_EQ(limits.size(), 11u) << "the document's parts were not all found";

  for (bool oldFile : {false, true}) {
    const std::string output = dir / "out.pdf";
    if (oldFile) WriteFile(output, "old document");
    const auto before = dir.Names();
    for (rlim_t limit : limits) {
      EXPECT_EQ(ConvertWithDiskFullAt(limit, {a, b}, output), crWriteFailed) << limit;
      EXPECT_EQ(dir.Names(), before) << "nothing left behind, limit " << limit;
      if (oldFile) EXPECT_EQ(ReadFile(output), "old document") << limit;
      else EXPECT_FALSE(fs::exists(output)) << limit;
    }
    EXPECT_EQ(ReadFile(a), a_bytes);
    EXPECT_EQ(ReadFile(b), b_bytes);
    // With room for exactly the whole document the same run succeeds.
    EXPECT_EQ(ConvertWithDiskFullAt(whole.size(), {a, b}, output), crSuccess);
    EXPECT_EQ(ReadFile(output), whole);
    fs::remove(output);
  }
}

// Big images are copied through a buffer of their own rather than with the
// texts; a full disk in the middle of such a copy fails the same way.
TEST(OutputSafety, FullDiskDuringABigImageFailsAndLeavesNothing) {
  TTempDir dir;
  const std::string big = dir / "big.jpg";
  WriteFile(big, JpegFile(640, 480, 3, 300'000));
  TTempDir elsewhere;
  ASSERT_EQ(ConvertJpegsToPdf({big, big}, elsewhere / "whole.pdf"), crSuccess);
  const std::string whole = ReadFile(elsewhere / "whole.pdf");
  const std::string output = dir / "out.pdf";
  const auto before = dir.Names();
  for (rlim_t limit : FullDiskPoints(whole)) {
    EXPECT_EQ(ConvertWithDiskFullAt(limit, {big, big}, output), crWriteFailed) << limit;
    EXPECT_EQ(dir.Names(), before) << "nothing left behind, limit " << limit;
  }
  EXPECT_EQ(ConvertWithDiskFullAt(whole.size(), {big, big}, output), crSuccess);
  EXPECT_EQ(ReadFile(output), whole);
}

// What a user who is not root may and may not replace. Runs the conversion as
// the unprivileged user 65534 in a child process, since root may write anything.
class AsOrdinaryUser : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(dir.Path(), fs::perms::all);  // nobody may create files here
    image = dir / "image.jpg";
    WriteFile(image, JpegFile(64, 48, 3, 400));
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }

  TConvertResult ConvertAsNobody(const std::string& output) {
    return RunInChild([&] { return ConvertJpegsToPdf({image}, output); }, BecomeUnprivileged);
  }

  TTempDir dir;
  std::string image;
};

TEST_F(AsOrdinaryUser, ReadOnlyExistingOutputIsRefusedAndUnchanged) {
  const std::string output = dir / "readonly.pdf";
  WriteFile(output, "read-only document");
  fs::permissions(output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (geteuid() == 0) ASSERT_EQ(chown(output.c_str(), 0, 0), 0);
  else GTEST_SKIP() << "needs root to hand the file to another owner";

  EXPECT_EQ(ConvertAsNobody(output), crBadOutput);
  EXPECT_EQ(ReadFile(output), "read-only document");
}

TEST_F(AsOrdinaryUser, OutputInAFolderThatMayNotBeWrittenIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder another user may not write";
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(ConvertAsNobody(dir / "locked/out.pdf"), crBadOutput);
  EXPECT_TRUE(fs::is_empty(dir / "locked"));
}

TEST_F(AsOrdinaryUser, OutputFolderThatIsMissingOrMayNotBeWrittenIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make folders another user may not use";
  // Folders the user may look into but not write, or not even look into; in
  // the first, an old document the user may write still cannot be replaced,
  // since the new one cannot be made beside it.
  const fs::perms lookOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  fs::create_directory(dir / "look-only");
  fs::create_directory(dir / "closed");
  WriteFile(dir / "look-only/mine.pdf", "old document");
  ASSERT_EQ(chown((dir / "look-only/mine.pdf").c_str(), 65534, 65534), 0);
  fs::permissions(dir / "look-only", lookOnly);
  fs::permissions(dir / "closed", fs::perms::owner_all);
  const auto before = dir.Names();

  const std::string outputs[] = {
      dir / "look-only/mine.pdf", dir / "look-only/new.pdf",      dir / "closed/new.pdf",
      dir / "missing/new.pdf",    dir / "closed/missing/new.pdf",
  };
  for (const std::string& output : outputs) {
    EXPECT_EQ(ConvertAsNobody(output), crBadOutput) << output;
    EXPECT_EQ(dir.Names(), before) << output;
    EXPECT_EQ(ReadFile(dir / "look-only/mine.pdf"), "old document") << output;
    EXPECT_EQ(fs::directory_iterator(dir / "look-only")->path(), dir / "look-only/mine.pdf");
    EXPECT_TRUE(fs::is_empty(dir / "closed")) << output;
  }
  EXPECT_EQ(ReadFile(image).size(), 400u);
}

// Outputs the user may write but could never replace by a rename are refused
// before anything is written: another user's file in a sticky folder.
TEST_F(AsOrdinaryUser, AnotherUsersFileInAStickyFolderIsRefusedBeforeWriting) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", fs::perms::all | fs::perms::sticky_bit);
  const std::string theirs = dir / "shared/theirs.pdf";
  WriteFile(theirs, "their document");
  fs::permissions(theirs, fs::perms::all);  // even writable by all
  const std::string mine = dir / "shared/mine.pdf";
  WriteFile(mine, "my document");
  ASSERT_EQ(chown(mine.c_str(), 65534, 65534), 0);

  const std::string outcome =
      RunInChildForText([&] { return Outcome(ConvertJpegsToPdfReporting({image}, theirs)); }, BecomeUnprivileged);
  EXPECT_EQ(outcome, "-1 Operation not permitted (another user's file in a folder where only owners replace files)");
  EXPECT_EQ(ReadFile(theirs), "their document");
  EXPECT_EQ(ConvertAsNobody(mine), crSuccess) << "the user's own file there is replaced";
  EXPECT_EQ(ReadFile(mine).substr(0, 8), "%PDF-1.2");
  EXPECT_EQ(NamesIn(dir / "shared"), (std::vector<std::string>{"mine.pdf", "theirs.pdf"}));
}

// Nor does root replace another user's file there: the document would take
// that user's ownership and permissions, which the user chose beforehand.
TEST(OutputSafety, RootDoesNotReplaceAnotherUsersFileInAStickyFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 400));
  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", fs::perms::all | fs::perms::sticky_bit);
  const std::string planted = dir / "shared/out.pdf";
  WriteFile(planted, "their file");
  fs::permissions(planted, fs::perms::all);
  ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);

  const TConvertReport report = ConvertJpegsToPdfReporting({image}, planted);
  EXPECT_EQ(report.Result, crBadOutput);
  EXPECT_EQ(report.OutputReason, "Permission denied (another user's file in a folder where anyone may create files)");
  EXPECT_EQ(ReadFile(planted), "their file");
  EXPECT_EQ(ConvertJpegsToPdf({image}, dir / "shared/new.pdf"), crSuccess) << "a new file there is made";
}

// Another user's link in a sticky folder anyone may write to is not followed:
// whoever planted it chose where the document would go, here over a file of
// the user's own. The user's own link there is followed.
TEST(OutputSafety, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 400));
  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", fs::perms::all | fs::perms::sticky_bit);
  const std::string precious = dir / "precious.conf";
  WriteFile(precious, "the user's own file");
  const std::string planted = dir / "shared/out.pdf";
  fs::create_symlink(precious, planted);
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);

  const TConvertReport report = ConvertJpegsToPdfReporting({image}, planted);
  EXPECT_EQ(report.Result, crBadOutput);
  EXPECT_EQ(report.OutputReason, "Permission denied (another user's link in a folder where anyone may create files)");
  EXPECT_EQ(ReadFile(precious), "the user's own file");
  EXPECT_EQ(ConvertJpegsToPdf({image}, planted), crBadOutput);
  EXPECT_EQ(ReadFile(precious), "the user's own file");

  ASSERT_EQ(lchown(planted.c_str(), 0, 0), 0);
  EXPECT_EQ(ConvertJpegsToPdf({image}, planted), crSuccess);
  EXPECT_EQ(ReadFile(precious).substr(0, 8), "%PDF-1.2");
}

// ... and a mount point, which no rename may replace.
TEST(OutputSafety, MountPointIsRefusedBeforeWriting) {
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 400));
  WriteFile(dir / "source.pdf", "mounted document");
  WriteFile(dir / "out.pdf", "covered document");
  constexpr const char* kCannotMount = "cannot mount";
  const std::string outcome = RunInChildForText([&]() -> std::string {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount((dir / "source.pdf").c_str(), (dir / "out.pdf").c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return kCannotMount;
    }
    std::string answer = Outcome(ConvertJpegsToPdfReporting({image}, dir / "out.pdf"));
    if (ReadFile(dir / "out.pdf") != "mounted document") answer += ", mounted file changed";
    return answer;
  });
  if (outcome == kCannotMount) GTEST_SKIP() << "this system does not let the test bind a file";
  EXPECT_EQ(outcome, "-1 Device or resource busy (a mount point)");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"image.jpg", "out.pdf", "source.pdf"}));
}

// A folder the user may write into but not list (a drop box, mode 0333):
// the document is made, linked and renamed there by name alone, and a file
// the document would replace is read by name to see that it is a document.
TEST_F(AsOrdinaryUser, DropBoxTakesTheDocument) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder another user may not list";
  const std::string drop = dir / "drop";
  fs::create_directory(drop);
  for (const auto& [name, bytes] : {std::pair{"mine.pdf", "%PDF-1.2 old"}, std::pair{"notes.txt", "notes"}}) {
    WriteFile(drop + "/" + name, bytes);
    ASSERT_EQ(chown((drop + "/" + name).c_str(), 65534, 65534), 0);
  }
  fs::permissions(drop, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                            fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
  const struct {
    std::string Output;
    bool OnlyDocuments;
    std::string Expected;
  } cases[] = {
      {drop + "/new.pdf", true, "-2 "},
      {drop + "/mine.pdf", true, "-2 "},
      {drop + "/notes.txt", true, "-1 is not a PDF document; not replaced"},
  };
  for (const auto& c : cases) {
    const std::string outcome = RunInChildForText(
        [&] {
          TConvertOptions options;
          options.ReplaceOnlyDocuments = c.OnlyDocuments;
          return Outcome(ConvertJpegsToPdfReporting({image}, c.Output, options));
        },
        BecomeUnprivileged);
    EXPECT_EQ(outcome, c.Expected) << c.Output;
  }
  EXPECT_EQ(NamesIn(drop), (std::vector<std::string>{"mine.pdf", "new.pdf", "notes.txt"}));
  EXPECT_EQ(ReadFile(drop + "/new.pdf").substr(0, 9), "%PDF-1.2\n");
  EXPECT_EQ(ReadFile(drop + "/mine.pdf").substr(0, 9), "%PDF-1.2\n");
  EXPECT_EQ(ReadFile(drop + "/notes.txt"), "notes");
}

// A file the user may write but not read cannot be seen to be a document:
// where only documents may be replaced, it is kept.
TEST_F(AsOrdinaryUser, OutputThatCannotBeReadIsKeptWhereOnlyDocumentsGo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const std::string output = dir / "write-only.pdf";
  WriteFile(output, "%PDF-1.2 old");
  ASSERT_EQ(chown(output.c_str(), 65534, 65534), 0);
  fs::permissions(output, fs::perms::owner_write);
  for (const bool onlyDocuments : {true, false}) {
    const std::string outcome = RunInChildForText(
        [&] {
          TConvertOptions options;
          options.ReplaceOnlyDocuments = onlyDocuments;
          return Outcome(ConvertJpegsToPdfReporting({image}, output, options));
        },
        BecomeUnprivileged);
    EXPECT_EQ(outcome, onlyDocuments ? "-1 cannot be read to tell whether it is a PDF document (Permission "
                                       "denied); not replaced"
                                     : "-2 ")
        << onlyDocuments;
    EXPECT_EQ(ReadFile(output).substr(0, 9), onlyDocuments ? "%PDF-1.2 " : "%PDF-1.2\n");
  }
}

TEST_F(AsOrdinaryUser, WritableOutputIsReplaced) {
  const std::string output = dir / "mine.pdf";
  WriteFile(output, "old");
  if (geteuid() == 0) {
    ASSERT_EQ(chown(output.c_str(), 65534, 65534), 0);
  }
  EXPECT_EQ(ConvertAsNobody(output), crSuccess);
  EXPECT_EQ(ReadFile(output).substr(0, 8), "%PDF-1.2");
}

// A run keeps checked images open for their copy only as far as the
// process's limit of open files leaves room; the rest are opened again for
// their copy: a list far longer than the limit works.
TEST(OutputSafety, ManyMoreImagesThanOpenFilesAllowed) {
  TTempDir dir;
  constexpr int kImages = 20'000;
  std::vector<std::string> paths;
  const std::string bytes = JpegFile(8, 8, 3, 300);
  for (int i = 0; i < kImages; ++i) {
    paths.push_back(dir / ("image" + std::to_string(i) + ".jpg"));
    WriteFile(paths.back(), bytes);
  }
  const std::string output = dir / "out.pdf";
  const int answer = RunInChild([&] { return ConvertJpegsToPdf(paths, output); },
                                [] {
                                  rlimit files{64, 64};
                                  return setrlimit(RLIMIT_NOFILE, &files) == 0;
                                });
  EXPECT_EQ(answer, crSuccess);
  const std::string document = ReadFile(output);
  EXPECT_NE(document.find("/Count 20000\n"), std::string::npos);
  EXPECT_EQ(document.substr(document.size() - 5), "%%EOF");
}

}  // namespace
