// SPDX-License-Identifier: MIT
// The conversion's answers: which position is reported for an unusable entry,
// when the output is refused, and that a refusal writes nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pdfassembly/convert.h"
#include "platform/posix/owned.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/temp_folder.h"
#include "testsupport/test_data.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;
using TOwnedFd = platform::posix::TOwnedDescriptor;

// A folder of inputs of every kind, made once per test.
class ConvertResults : public ::testing::Test {
 protected:
  void SetUp() override {
    good = dir / "good.jpg";
    WriteFile(good, JpegFile(64, 48, 3, 500));
    grey = MakeRealJpeg(dir, "grey.jpg", 32, 24, "-grayscale");
    sof1 = TestData("extended-12bit-sof1.jpg");
    png = dir / "picture.jpg";
    WriteFile(png, "\x89PNG\r\n\x1a\n" + std::string(100, '\0'));
    folder = dir / "folder.jpg";
    std::filesystem::create_directory(folder);
    fifo = dir / "fifo.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fifoLink = dir / "fifo-link.jpg";
    std::filesystem::create_symlink(fifo, fifoLink);
  }

  TTempDir dir;
  std::string good, grey, sof1, png, folder, fifo, fifoLink;
};

// A real photo cut short, as a failed copy or download leaves it, is refused
// at its position like any unusable image; the same photo with bytes after its
// end-of-image marker (a phone's appended video) is whole.
TEST_F(ConvertResults, PhotosCutShortAreRefusedWholeOnesWithAppendedDataAreNot) {
  const std::string photo = MakeRealJpeg(dir, "photo.jpg", 400, 300);
  const std::string bytes = ReadFile(photo);
  ASSERT_GT(bytes.size(), 4000u);
  struct {
    const char* Name;
    std::string Bytes;
    TConvertResult Expected;
  } cases[] = {
      {"cut after its header", bytes.substr(0, 300), 1},
      {"cut in half", bytes.substr(0, bytes.size() / 2), 1},
      {"without its last byte", bytes.substr(0, bytes.size() - 1), 1},
      {"whole", bytes, crSuccess},
      {"with a video appended", bytes + std::string(70000, 'v'), crSuccess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string image = dir / "image.jpg";
    WriteFile(image, c.Bytes);
    const std::string output = dir / "out.pdf";
    WriteFile(output, "the user's old document");
    const auto before = dir.Names();
    EXPECT_EQ(ConvertJpegsToPdf({photo, image, photo}, output), c.Expected);
    EXPECT_EQ(dir.Names(), before);
    if (c.Expected == crSuccess) {
      ExpectReadersAccept(output, 3);
    } else {
      EXPECT_EQ(ReadFile(output), "the user's old document");
    }
  }
}

TEST_F(ConvertResults, FirstUnusableEntryIsReportedAndNothingIsWritten) {
  struct {
    std::vector<std::string> Paths;
    TConvertResult Expected;
  } cases[] = {
      {{good, good, grey}, 2},
      {{good, ""}, 1},
      {{folder, good}, 0},
      {{good, dir / "missing.jpg"}, 1},
      {{good, png}, 1},
      {{good, good, good, sof1, grey}, 3},
      {{fifo}, 0},  // must answer, not wait for a writer
      {{good, fifoLink}, 1},
      {{"/dev/null"}, 0},
      {{good, " " + good}, 1},  // paths are taken as they are, not trimmed
  };
  for (const auto& c : cases) {
    const std::string output = dir / "out.pdf";
    EXPECT_EQ(ConvertJpegsToPdf(c.Paths, output), c.Expected) << c.Paths.back();
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST_F(ConvertResults, UnusableEntryLeavesAnExistingOutputAsItWas) {
  const std::string output = dir / "old.pdf";
  WriteFile(output, "the user's old document");
  EXPECT_EQ(ConvertJpegsToPdf({good, grey}, output), 1);
  EXPECT_EQ(ReadFile(output), "the user's old document");
}

// An unusable image that is the very file at the output path (a second
// "-o old.pdf *") says so in its kind, by any spelling of either path, while
// its reason stays the check's; another unusable image, or any image when the
// document goes into an open file, is of the plain kind.
TEST_F(ConvertResults, UnusableImageThatIsTheOutputSaysSoInItsKind) {
  const std::string output = dir / "old.pdf";
  WriteFile(output, "%PDF-1.2 the user's old document");
  const std::string otherSpelling = dir.Path().string() + "/./old.pdf";
  for (const std::string& listed : {output, otherSpelling}) {
    const TConvertReport report = ConvertJpegsToPdfReporting({good, listed, png}, output);
    ASSERT_EQ(report.UnusableImages.size(), 2u) << listed;
    EXPECT_EQ(report.UnusableImages[0].Kind, TUnusableKind::IsTheOutput) << listed;
    EXPECT_EQ(report.UnusableImages[0].Reason, "not a JPEG file") << listed;
    EXPECT_EQ(report.UnusableImages[1].Kind, TUnusableKind::NotUsable) << listed;
  }
  const std::string into = dir / "into.pdf";
  TOwnedFd file(open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  const TConvertReport report =
      ConvertJpegsToPdfReporting({good, output}, TDestination::IntoFile(file.Get(), "standard output"));
  ASSERT_EQ(report.UnusableImages.size(), 1u);
  EXPECT_EQ(report.UnusableImages[0].Kind, TUnusableKind::NotUsable);
  EXPECT_EQ(ReadFile(output), "%PDF-1.2 the user's old document");
}

// A document for an open file is written there from where it stands, byte
// for byte the one put at a path, and nothing else is made.
TEST_F(ConvertResults, DocumentGoesIntoAnOpenFileFromWhereItStands) {
  const std::string atPath = dir / "at-path.pdf";
  ASSERT_EQ(ConvertJpegsToPdf({good, good}, atPath), crSuccess);
  const std::string into = dir / "into.pdf";
  {
    TOwnedFd file(open(into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_EQ(write(file.Get(), "lead", 4), 4);
    const auto before = dir.Names();
    const TDestination destination = TDestination::IntoFile(file.Get(), "standard output");
    EXPECT_EQ(destination.ShownName(), "standard output");
    EXPECT_EQ(destination.Path(), "");
    const TConvertReport report = ConvertJpegsToPdfReporting({good, good}, destination);
    ASSERT_EQ(report.Result, crSuccess) << report.OutputReason;
    EXPECT_EQ(report.DocumentSize, ReadFile(atPath).size());
    EXPECT_EQ(dir.Names(), before);
  }
  EXPECT_TRUE(ReadFile(into) == "lead" + ReadFile(atPath));
}

TEST_F(ConvertResults, EmptyOutputPathIsRefusedBeforeAnyEntryIsChecked) {
  EXPECT_EQ(ConvertJpegsToPdf({grey, good}, ""), crBadOutput);
  EXPECT_EQ(ConvertJpegsToPdf({}, ""), crBadOutput);
}

TEST_F(ConvertResults, OutputThatCannotBeADocumentIsRefused) {
  const std::vector<std::string> outputs = {
      folder,                          // a folder
      dir / "no-such-folder/out.pdf",  // a missing folder
      dir / "out.pdf/",                // names a folder by its form
      "/dev/null",                     // a device must never be replaced
      fifo,
  };
  for (const std::string& output : outputs) {
    const auto before = dir.Names();
    EXPECT_EQ(ConvertJpegsToPdf({good}, output), crBadOutput) << output;
    EXPECT_EQ(dir.Names(), before) << output;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(ConvertResults, ExistingOutputIsReplacedWholeAndNothingIsLeftBeside) {
  const std::string output = dir / "old.pdf";
  WriteFile(output, std::string(100000, 'x'));  // longer than the new document
  chmod(output.c_str(), 0640);
  const auto before = dir.Names();

  ASSERT_EQ(ConvertJpegsToPdf({good}, output), crSuccess);
  const std::string doc = ReadFile(output);
  EXPECT_EQ(doc.substr(0, 9), "%PDF-1.2\n");
  EXPECT_EQ(doc.substr(doc.size() - 5), "%%EOF");
  EXPECT_EQ(dir.Names(), before);
  struct stat st {};
  ASSERT_EQ(stat(output.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F(ConvertResults, SymbolicLinkAtTheOutputHasItsTargetReplaced) {
  const std::string target = dir / "real.pdf";
  const std::string link = dir / "link.pdf";
  const std::string dangling = dir / "dangling.pdf";
  WriteFile(target, "old");
  std::filesystem::create_symlink("real.pdf", link);  // relative, as users make them
  std::filesystem::create_symlink(dir / "made-through-link.pdf", dangling);

  ASSERT_EQ(ConvertJpegsToPdf({good}, link), crSuccess);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target).substr(0, 8), "%PDF-1.2");

  ASSERT_EQ(ConvertJpegsToPdf({good}, dangling), crSuccess);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(ReadFile(dir / "made-through-link.pdf"), ReadFile(target));
}

}  // namespace
