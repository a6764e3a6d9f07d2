// SPDX-License-Identifier: MIT
// The EXIF orientation the header probe reads: hand-made EXIF blocks in both
// byte orders, every value, invalid and malformed blocks, and where in the file
// the block lies. The orientation never changes the probe's other answers, nor
// does asking for the resolution and the date change the orientation.
#include <gtest/gtest.h>

#include "jpeg_probe_file.h"
#include "pdfassembly/jpeg_probe.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;

const std::string kSoi = Word(0xFFD8);
const std::string kFrame = FrameHeader(0xFFC0, 640, 480, 3);
const std::string kXmp = Segment(0xFFE1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));

TExifEntry Orientation(uint16_t value) { return {kOrientationTag, kShortType, 1, value}; }
std::string App1(const std::string& data) { return Segment(0xFFE1, data); }

struct TExifCase {
  std::string Name;
  std::string Header;  // the file's beginning, up to and including the frame header
  int32_t Orientation;
};

std::vector<TExifCase> ExifCases() {
  std::vector<TExifCase> cases;
  for (uint16_t value = 1; value <= 8; ++value) {
    cases.push_back({"LittleEndian" + std::to_string(value), kSoi + ExifSegment(value) + kFrame, value});
    cases.push_back({"BigEndian" + std::to_string(value), kSoi + ExifSegment(value, true) + kFrame, value});
  }
  const TExifEntry width{0x0100, 4, 1, 640}, make{0x010F, 2, 6, 0};
  const std::string exif6 = ExifData(false, {Orientation(6)});
  const std::string jfif = JpegHeader(1, 1, 3).substr(0, 20);  // start of image and APP0
  std::vector<TExifCase> more = {
      {"NoExif", kSoi + kFrame, 1},
      {"AfterJfif", jfif + App1(exif6) + kFrame, 6},
      {"TagAfterOtherEntries", kSoi + App1(ExifData(true, {width, make, Orientation(8)})) + kFrame, 8},
      {"ValueZero", kSoi + ExifSegment(0) + kFrame, 1},
      {"ValueNine", kSoi + ExifSegment(9) + kFrame, 1},
      // 0x0106 read in the wrong byte order would be 6.
      {"ValueHighByteSet", kSoi + ExifSegment(0x0600, true) + kFrame, 1},
      {"TypeLong", kSoi + App1(ExifData(false, {{kOrientationTag, 4, 1, 6}})) + kFrame, 1},
      {"CountTwo", kSoi + App1(ExifData(false, {{kOrientationTag, kShortType, 2, 6}})) + kFrame, 1},
      // The first entry with the tag decides, even when a later one is valid.
      {"FirstTagInvalid", kSoi + App1(ExifData(false, {{kOrientationTag, 4, 1, 3}, Orientation(6)})) + kFrame, 1},
      {"UnknownByteOrder", kSoi + App1(std::string("Exif\0\0IM*\0", 10) + exif6.substr(10)) + kFrame, 1},
      {"WrongMagicNumber", kSoi + App1(std::string("Exif\0\0II\0*", 10) + exif6.substr(10)) + kFrame, 1},
      {"SignatureMisspelt", kSoi + App1(std::string("Exif\0x", 6) + exif6.substr(6)) + kFrame, 1},
      {"HeaderCutShort", kSoi + App1(exif6.substr(0, 12)) + kFrame, 1},
      {"IfdOffsetPastTheSegment",
       kSoi + App1(std::string(exif6).replace(10, 4, std::string("\0\0\xFF\xFF", 4))) + kFrame, 1},
      {"IfdCountIsTheLastByte", kSoi + App1(std::string(exif6).replace(10, 1, "\x19")) + kFrame, 1},
      // The count promises two entries; the second would cross the segment's end.
      {"EntryCrossesTheSegmentEnd",
       kSoi + App1(ExifData(false, {width, Orientation(6)}).substr(0, 6 + 8 + 2 + 12 + 11)) + kFrame, 1},
      // Entries are read until the tag is found, whatever the count promises.
      {"CountLargerThanTheEntriesBeforeTheTag",
       kSoi + App1(ExifData(false, {Orientation(7)}).replace(14, 1, "\x09")) + kFrame, 7},
      // IFD0 holds only the width; IFD1 (the thumbnail's) has an orientation.
      {"TagOnlyInIfd1",
       kSoi +
           App1(ExifData(false, {width}).replace(6 + 8 + 2 + 12, 4, std::string("\x1A\0\0\0", 4)) +
                std::string("\x01\0", 2) + ExifData(false, {Orientation(6)}).substr(16, 12)) +
           kFrame,
       1},
      // IFD0 far into a large segment: the probe reads it there and comes back.
      {"IfdFarIntoTheSegment", kSoi + App1(PaddedTo(ExifData(false, {Orientation(5)}, 30000), 40000)) + kFrame, 5},
      {"XmpBeforeExif", kSoi + kXmp + App1(exif6) + kFrame, 6},
      {"SecondExifNotRead", kSoi + App1(exif6) + ExifSegment(3) + kFrame, 6},
      {"InvalidFirstExifStillDecides", kSoi + ExifSegment(0) + App1(exif6) + kFrame, 1},
      {"ExifAfterTheFrameHeader", kSoi + kFrame + App1(exif6), 1},
      // Lengths 0 and 1 step back; such an APP1 has no data to read.
      {"App1LengthZero", kSoi + Word(0xFFE1) + Word(0) + Word(2) + App1(exif6) + kFrame, 6},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  // The whole block across the end of the probe's first 4 KiB block, at every offset.
  for (size_t comment = 4000; comment <= 4090; comment += 6) {
    cases.push_back({"AcrossTheFirstBlock" + std::to_string(comment),
                     kSoi + Segment(0xFFFE, std::string(comment, 'c')) + App1(exif6) + kFrame, 6});
  }
  return cases;
}

class ExifTable : public ::testing::TestWithParam<TExifCase> {};

TEST_P(ExifTable, ProbeReadsTheOrientationAndNothingElseChanges) {
  const TExifCase& c = GetParam();
  TTempDir dir;
  const std::string path = dir / "photo.jpg";
  WriteFile(path, c.Header + std::string(64, '\0'));

  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  ASSERT_TRUE(file);
  TJpegInfo info;
  ASSERT_EQ(ProbeJpegFile(*file, info).Verdict, TProbeVerdict::Accepted);
  EXPECT_EQ(info.Orientation, c.Orientation);
  EXPECT_EQ(info.Width, 640);
  EXPECT_EQ(info.Height, 480);
  EXPECT_FALSE(info.IsCmyk);
  EXPECT_EQ(ReadJpegOrientation(path), c.Orientation);

  TJpegInfo asked;
  ASSERT_EQ(ProbeJpegFile(*file, asked, nullptr, false, {.Resolution = true, .DateTaken = true}).Verdict,
            TProbeVerdict::Accepted);
  EXPECT_EQ(asked.Orientation, c.Orientation);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ExifTable, ::testing::ValuesIn(ExifCases()),
                         [](const auto& info) { return info.param.Name; });

// The answer a preview uses: what the walk read, even when the file is refused
// later (a greyscale photo); 1 when there is nothing to read.
TEST(ExifOrientation, ReadWithoutAPage) {
  TTempDir dir;
  WriteFile(dir / "grey.jpg", kSoi + ExifSegment(6) + FrameHeader(0xFFC0, 640, 480, 1));
  WriteFile(dir / "cut.jpg", kSoi + ExifSegment(8));
  WriteFile(dir / "not-jpeg.jpg", "GIF89a" + ExifSegment(6));
  EXPECT_EQ(ReadJpegOrientation(dir / "grey.jpg"), 6);
  EXPECT_EQ(ReadJpegOrientation(dir / "cut.jpg"), 8);
  EXPECT_EQ(ReadJpegOrientation(dir / "not-jpeg.jpg"), 1);
  EXPECT_EQ(ReadJpegOrientation(dir / "missing.jpg"), 1);
  EXPECT_EQ(ReadJpegOrientation(dir.Path().string()), 1);
}

}  // namespace
