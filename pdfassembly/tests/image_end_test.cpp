// SPDX-License-Identifier: MIT
// Where a photo's image data ends, settled by the check before anything is
// written: crafted image data of every shape, read from memory, piece by
// piece and from files; and runs whose lists hold cut photos.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "file_bytes.h"
#include "image_end_walk.h"
#include "jpeg_probe_file.h"
#include "pdfassembly/convert.h"
#include "pdfassembly/jpeg_reader.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;

const std::string kScan = ScanHeader();
const std::string kCoded = std::string(40, '\x55');  // coded data without 0xFF
const std::string kEnd = Bytes({0xFF, 0xD9});
// A segment whose body holds the bytes FF D9, as tables, comments and
// metadata may.
std::string HoldingEndMarker(uint16_t marker) { return Segment(marker, "a\xFF\xD9z"); }
// An APP1 segment with an EXIF thumbnail: a whole JPEG stream of its own.
const std::string kThumbnailSegment =
    Segment(0xFFE1, std::string("Exif\0\0", 6) + Bytes({0xFF, 0xD8}) + kScan + kCoded + kEnd);

struct TEndCase {
  const char* Name;
  std::string AfterFrame;  // of a progressive frame header
  // Where the image data ends, counted from the frame header's end; 0: it
  // does not end.
  size_t End;
};

void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.Name; }

// The image data's end counted from the frame header's end: "video" follows
// each whole image, so that its last bytes never tell.
size_t EndAfter(const std::string& data) { return data.size(); }

const TEndCase kEndCases[] = {
    {"EndsWithTheMarker", kScan + kCoded + kEnd, EndAfter(kScan + kCoded + kEnd)},
    {"CutInCodedData", kScan + kCoded, 0},
    {"CutRightAfterTheScanHeader", kScan, 0},
    {"CutAfterAStuffedByte", kScan + kCoded + Bytes({0xFF, 0x00}) + kCoded, 0},
    {"CutAfterA0xFF", kScan + kCoded + Bytes({0xFF}), 0},
    {"StuffedBytesAndRestartsThenVideo",
     kScan + kCoded + Bytes({0xFF, 0x00}) + kCoded + Bytes({0xFF, 0xD0}) + kCoded + Bytes({0xFF, 0xD7}) + kCoded +
         kEnd + "video",
     EndAfter(kScan + kCoded + Bytes({0xFF, 0x00}) + kCoded + Bytes({0xFF, 0xD0}) + kCoded + Bytes({0xFF, 0xD7}) +
              kCoded + kEnd)},
    {"FillBytesBeforeTheEndThenVideo", kScan + kCoded + Bytes({0xFF, 0xFF, 0xFF, 0xD9}) + "video",
     EndAfter(kScan + kCoded + Bytes({0xFF, 0xFF, 0xFF, 0xD9}))},
    {"SecondScanThenVideo", kScan + kCoded + Segment(0xFFC4, "abc") + kScan + kCoded + kEnd + "video",
     EndAfter(kScan + kCoded + Segment(0xFFC4, "abc") + kScan + kCoded + kEnd)},
    {"MarkerOnlyInACommentBetweenScans", kScan + kCoded + HoldingEndMarker(0xFFFE) + kScan + kCoded, 0},
    {"MarkerOnlyInATableBetweenProgressiveScans",
     kScan + kCoded + HoldingEndMarker(0xFFDB) + HoldingEndMarker(0xFFC4) + kScan + kCoded, 0},
    {"MarkerOnlyInARestartInterval", kScan + kCoded + Segment(0xFFDD, "\xFF\xD9") + kScan + kCoded, 0},
    {"MarkerOnlyInAnExifThumbnailBetweenScans", kScan + kCoded + kThumbnailSegment + kScan + kCoded, 0},
    {"MarkerOnlyInTheNextScanHeader", kScan + kCoded + Segment(0xFFDA, "\x01\xFF\xD9\x00\x3F\x00") + kCoded, 0},
    {"MarkerOnlyInAnAppSegmentThatIsCut", kScan + kCoded + Bytes({0xFF, 0xE5, 0x10, 0x00}) + "ab\xFF\xD9z", 0},
    {"MarkerAfterACommentThenVideo", kScan + kCoded + HoldingEndMarker(0xFFFE) + kEnd + "video",
     EndAfter(kScan + kCoded + HoldingEndMarker(0xFFFE) + kEnd)},
    {"LongCodedDataThenVideo",
     kScan + std::string(300'000, '\x55') + Bytes({0xFF, 0x00}) + std::string(300'000, '\x66') + kEnd +
         std::string(70'000, 'v'),
     EndAfter(kScan + std::string(300'000, '\x55') + Bytes({0xFF, 0x00}) + std::string(300'000, '\x66') + kEnd)},
    {"LongCodedDataCut", kScan + std::string(600'000, '\x55') + Bytes({0xFF, 0x00}), 0},
};

class ImageEnd : public ::testing::TestWithParam<TEndCase> {
 protected:
  const std::string header = JpegHeader(64, 48, 3, 0xFFC2);
  std::string File() const { return header + GetParam().AfterFrame; }
  uint64_t Expected() const { return GetParam().End == 0 ? 0 : header.size() + GetParam().End; }
};

TEST_P(ImageEnd, IsFoundInMemory) {
  const std::string file = File();
  const TMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const std::optional<TImageData> data = FindImageData(bytes, header.size());
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->Start, header.size() + kScan.size());
  EXPECT_EQ(data->End, Expected());
}

// Pieces of any size, down to single bytes, split markers, lengths and
// segments anywhere.
TEST_P(ImageEnd, IsFoundWhateverThePieces) {
  const std::string file = File();
  const size_t start = header.size() + kScan.size();
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  for (const size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{4096}}) {
    SCOPED_TRACE(piece);
    TImageEndWalk walk(start);
    for (size_t k = start; k < file.size() && !walk.Take(bytes + k, std::min(piece, file.size() - k)); k += piece) {
    }
    EXPECT_EQ(walk.End(), Expected());
  }
}

// Through the check's own reading of a file: whole at once when small, in
// blocks and large pieces when not.
TEST_P(ImageEnd, IsFoundByTheCheckOfAFile) {
  TTempDir dir;
  const std::string path = dir / "image.jpg";
  WriteFile(path, File());
  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  ASSERT_TRUE(file);
  TJpegInfo info;
  TImageData data;
  const TJpegHeader outcome = ProbeJpegFile(*file, info, &data);
  EXPECT_EQ(outcome.Verdict, Expected() != 0 ? TProbeVerdict::Accepted : TProbeVerdict::NoEndOfImage);
  EXPECT_EQ(data.End, Expected());
}

INSTANTIATE_TEST_SUITE_P(Walks, ImageEnd, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Lists that hold cut photos: every one is named with its reason at the
// check, by a run and by a dry run alike, and nothing is written.
class CutPhotos : public ::testing::Test {
 protected:
  void SetUp() override {
    whole = MakeRealJpeg(dir, "whole.jpg", 200, 150);
    progressive = MakeRealJpeg(dir, "progressive.jpg", 200, 150, "-progressive");
    const std::string bytes = ReadFile(whole);
    const std::string steps = ReadFile(progressive);
    cutInHalf = dir / "cut-in-half.jpg";
    WriteFile(cutInHalf, bytes.substr(0, bytes.size() / 2));
    lastByteLost = dir / "last-byte-lost.jpg";
    WriteFile(lastByteLost, bytes.substr(0, bytes.size() - 1));
    progressiveCut = dir / "progressive-cut.jpg";
    WriteFile(progressiveCut, steps.substr(0, steps.size() * 2 / 3));
    // The only FF D9 is the end of the EXIF thumbnail before the frame.
    thumbnailOnly = dir / "thumbnail-only.jpg";
    WriteFile(thumbnailOnly, Bytes({0xFF, 0xD8}) + kThumbnailSegment + FrameHeader(0xFFC0, 64, 48, 3) + kScan + kCoded);
    withVideo = dir / "with-video.jpg";
    WriteFile(withVideo, bytes + std::string(70'000, 'v'));
  }

  TTempDir dir;
  std::string whole, progressive, cutInHalf, lastByteLost, progressiveCut, thumbnailOnly, withVideo;
  const std::string kCut = "cut short: its image data ends without an end-of-image marker";
};

TEST_F(CutPhotos, AreAllNamedAtTheCheckAndNothingIsWritten) {
  const std::vector<std::string> paths = {whole,          cutInHalf, progressive,  lastByteLost,
                                          progressiveCut, withVideo, thumbnailOnly};
  for (const bool dryRun : {false, true}) {
    for (const bool withOldDocument : {false, true}) {
      SCOPED_TRACE(std::string(dryRun ? "dry run" : "run") + (withOldDocument ? ", old document" : ""));
      const std::string output = dir / "out.pdf";
      std::filesystem::remove(output);
      if (withOldDocument) WriteFile(output, "the user's old document");
      const auto before = dir.Names();
      TConvertOptions options;
      options.DryRun = dryRun;
      const TConvertReport report = ConvertJpegsToPdfReporting(paths, output, options);
      EXPECT_EQ(report.Result, 1);
      ASSERT_EQ(report.UnusableImages.size(), 4u);
      const size_t positions[] = {1, 3, 4, 6};
      for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(report.UnusableImages[k].Position, positions[k]);
        EXPECT_EQ(report.UnusableImages[k].Reason, kCut);
      }
      EXPECT_EQ(dir.Names(), before);
      if (withOldDocument) {
        EXPECT_EQ(ReadFile(output), "the user's old document");
      }
    }
  }
  EXPECT_EQ(ConvertJpegsToPdf({whole, progressive, progressiveCut, cutInHalf}, dir / "out.pdf"), 2);
}

// Bytes after the end-of-image marker are embedded with the photo, as ever:
// the document holds the whole file, and readers show the photo.
TEST_F(CutPhotos, DataAfterTheEndIsEmbeddedWithThePhoto) {
  const std::string output = dir / "out.pdf";
  TConvertOptions dryRun;
  dryRun.DryRun = true;
  const TConvertReport counted = ConvertJpegsToPdfReporting({withVideo, whole}, output, dryRun);
  ASSERT_EQ(counted.Result, crSuccess);
  ASSERT_EQ(ConvertJpegsToPdf({withVideo, whole}, output), crSuccess);
  const std::string document = ReadFile(output);
  EXPECT_EQ(document.size(), counted.DocumentSize);
  EXPECT_NE(
      document.find("/Length " + std::to_string(ReadFile(withVideo).size()) + " >>\nstream\n" + ReadFile(withVideo)),
      std::string::npos);
  ExpectReadersAccept(output, 2);
}

}  // namespace
