// SPDX-License-Identifier: MIT
// The resolution and the date taken a JPEG file states, read when asked for by
// the same walk that reads the header and the EXIF orientation: which
// segments count, in which order, and what asking changes (nothing else).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pdfassembly/jpeg_metadata.h"
#include "pdfassembly/jpeg_probe.h"
#include "pdfassembly/jpeg_reader.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;

const std::string kSoi = Word(0xFFD8);
const std::string kFrame = FrameHeader(0xFFC0, 640, 480, 3);
const std::string kTaken = "2024:07:01 18:30:05";

// SOI, a JFIF segment with units and densities, optionally an EXIF segment, a frame.
std::string JpegWith(uint8_t units, uint16_t across, uint16_t down, const std::string& exif = "") {
  return kSoi + JfifSegment(units, across, down) + exif + FrameHeader(0xFFC0, 300, 200, 3);
}

struct TDensityCase {
  const char* Name;
  std::string Bytes;
  double Across, Down;
};

TEST(ReadJpegDensity, JfifThenExifThenNothing) {
  const TDensityCase cases[] = {
      {"JfifInches", JpegWith(1, 300, 150), 300, 150},
      {"JfifCentimetres", JpegWith(2, 100, 100), 254, 254},
      {"JfifAspectOnlyFallsToExif", JpegWith(0, 1, 1, ExifMetadataSegment({.Across = 240, .Down = 240})), 240, 240},
      {"JfifFirstEvenWithExif", JpegWith(1, 96, 96, ExifMetadataSegment({.Across = 240, .Down = 240})), 96, 96},
      {"ExifCentimetres", JpegWith(0, 1, 1, ExifMetadataSegment({.Across = 50, .Down = 100, .Unit = 3})), 127, 254},
      {"ExifWithoutUnitIsInches", JpegWith(0, 1, 1, ExifMetadataSegment({.Unit = 0})), 72, 72},
      {"ExifUnitNone", JpegWith(0, 1, 1, ExifMetadataSegment({.Unit = 1})), 0, 0},
      {"NeitherSays", JpegWith(0, 1, 1), 0, 0},
      {"NotAJpeg", "GIF89a", 0, 0},
      {"CutInsideExif", JpegWith(0, 1, 1, ExifMetadataSegment({})).substr(0, 40), 0, 0},
  };
  for (const TDensityCase& c : cases) {
    TTempDir dir;
    WriteFile(dir / "photo.jpg", c.Bytes);
    const TImageDensity density = ReadJpegDensity(dir / "photo.jpg");
    EXPECT_DOUBLE_EQ(density.AcrossDpi, c.Across) << c.Name;
    EXPECT_DOUBLE_EQ(density.DownDpi, c.Down) << c.Name;
  }
}

TEST(ReadJpegDateTaken, FromTheExifDirectory) {
  TTempDir dir;
  WriteFile(dir / "dated.jpg", JpegWith(0, 1, 1, ExifMetadataSegment({.Taken = kTaken})));
  WriteFile(dir / "plain.jpg", JpegWith(0, 1, 1));
  EXPECT_EQ(ReadJpegDateTaken(dir / "dated.jpg"), kTaken);
  EXPECT_EQ(ReadJpegDateTaken(dir / "plain.jpg"), "");
  EXPECT_EQ(ReadJpegDateTaken(dir / "missing.jpg"), "");
  // What EXIF writes for a time not known.
  for (const std::string& unknown : {std::string("    :  :     :  :  "), std::string(19, ' '),
                                     std::string("0000:00:00 00:00:00"), std::string(19, '\0')}) {
    WriteFile(dir / "unknown.jpg", JpegWith(0, 1, 1, ExifMetadataSegment({.Taken = unknown})));
    EXPECT_EQ(ReadJpegDateTaken(dir / "unknown.jpg"), "") << "'" << unknown << "'";
  }
}

// Comment segments of total bytes in all (at least 4).
std::string Comments(size_t total) {
  std::string segments;
  while (total > 0) {
    size_t size = std::min<size_t>(total, 60000);
    if (total - size > 0 && total - size < 4) size = total - 4;
    segments += Segment(0xFFFE, std::string(size - 4, 'c'));
    total -= size;
  }
  return segments;
}

struct TMetadataCase {
  std::string Name;
  std::string Bytes;
  double Across, Down;  // the resolution taken, 0 when none
  std::string Taken;
  int32_t Orientation;
};

std::vector<TMetadataCase> MetadataCases() {
  const TExifMetadata stated{.Across = 240, .Down = 240, .Taken = kTaken, .Orientation = 6};
  const std::string exif = ExifMetadataSegment(stated);
  const std::string other =
      ExifMetadataSegment({.Across = 300, .Down = 300, .Taken = "2001:02:03 04:05:06", .Orientation = 3});
  const std::string xmp = Segment(0xFFE1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
  const std::string mib(Comments(1024 * 1024 - kSoi.size()));
  TExifMetadata bigEndian = stated;
  bigEndian.BigEndian = true;
  bigEndian.Across = 500;  // per centimetre, over 2
  bigEndian.Down = 1000;
  bigEndian.Denominator = 2;
  bigEndian.Unit = 3;
  TExifMetadata dateOf19 = stated;
  dateOf19.DateCount = 19;
  TExifMetadata unitOfTypeLong = stated;
  unitOfTypeLong.Unit = 3;
  unitOfTypeLong.UnitType = 4;
  // "II" followed by 0x2A00 instead of 42.
  const std::string wrongMagic = std::string(exif).replace(12, 2, std::string("\0*", 2));
  // The rationals (300/1 each) before IFD0, whose last entry, ResolutionUnit
  // 3, the block's end cuts 10 bytes in.
  std::string cutEntry = ExifData(false, {{0x011A, 5, 1, 8}, {0x011B, 5, 1, 16}, {0x0128, kShortType, 1, 3}}, 24);
  cutEntry.replace(6 + 8, 16, std::string("\x2C\x01\0\0\x01\0\0\0\x2C\x01\0\0\x01\0\0\0", 16));
  cutEntry.resize(6 + 24 + 2 + 2 * 12 + 10);
  return {
      {"NoMetadata", kSoi + kFrame, 0, 0, "", 1},
      {"OneExifBlockGivesAll", kSoi + exif + kFrame, 240, 240, kTaken, 6},
      {"BigEndianCentimetres", kSoi + ExifMetadataSegment(bigEndian) + kFrame, 635, 1270, kTaken, 6},
      {"JfifDensityExifDate", kSoi + JfifSegment(1, 96, 150) + exif + kFrame, 96, 150, kTaken, 6},
      {"XmpBeforeExif", kSoi + xmp + exif + kFrame, 240, 240, kTaken, 6},
      {"SecondExifNotRead", kSoi + exif + other + kFrame, 240, 240, kTaken, 6},
      {"SecondJfifNotRead", kSoi + JfifSegment(1, 96, 96) + JfifSegment(1, 300, 300) + kFrame, 96, 96, "", 1},
      {"JfifAfterAnotherApp0", kSoi + Segment(0xFFE0, std::string("JFXX\0\x13", 6)) + JfifSegment(1, 300, 300) + kFrame,
       300, 300, "", 1},
      // The orientation comes from the first EXIF block; the rest from the
      // first that holds more than its signature.
      {"SignatureOnlyThenExif", kSoi + Segment(0xFFE1, std::string("Exif\0\0", 6)) + exif + kFrame, 240, 240, kTaken,
       1},
      {"DateDeclaredOf19", kSoi + ExifMetadataSegment(dateOf19) + kFrame, 240, 240, "", 6},
      {"UnitOfAnotherTypeCountsAsMissing", kSoi + ExifMetadataSegment(unitOfTypeLong) + kFrame, 240, 240, kTaken, 6},
      // No TIFF structure without the 42 in its header, for any tag.
      {"WrongMagicNumber", kSoi + wrongMagic + kFrame, 0, 0, "", 1},
      // An entry is read only when it lies wholly inside the block.
      {"UnitEntryCutByTheBlockEnd", kSoi + Segment(0xFFE1, cutEntry) + kFrame, 300, 300, "", 1},
      // A photo refused for its frame still states what it states.
      {"Greyscale", kSoi + exif + FrameHeader(0xFFC0, 640, 480, 1), 240, 240, kTaken, 6},
      // Only the whole segment gives the metadata; the orientation is read
      // as far as it goes.
      {"ExifCutShort", kSoi + exif.substr(0, exif.size() - 1), 0, 0, "", 6},
      {"AcrossTheFirstBlock", kSoi + Comments(4080) + exif + kFrame, 240, 240, kTaken, 6},
      {"BeginsJustInsideTheFirstMiB", kSoi + Comments(1024 * 1024 - 1 - kSoi.size()) + exif + kFrame, 240, 240, kTaken,
       6},
      // The metadata segments end; the walk to the frame header goes on.
      {"BeginsPastTheFirstMiB", kSoi + mib + exif + kFrame, 0, 0, "", 6},
      {"AfterAnUnacceptedFrame", kSoi + FrameHeader(0xFFC1, 640, 480, 3) + exif + kFrame, 0, 0, "", 6},
      {"AfterAScanHeader", kSoi + ScanHeader() + exif + kFrame, 0, 0, "", 6},
      {"AfterALengthBelowTwo", kSoi + Word(0xFFE1) + Word(0) + Word(2) + exif + kFrame, 0, 0, "", 6},
      {"AfterAMarkerWithoutFf", kSoi + Segment(0x12E1, "xx") + exif + kFrame, 0, 0, "", 6},
      // Fill bytes end the walk: the two bytes after them are no length.
      {"AfterFillBytes", kSoi + Word(0xFFFF) + Word(2) + exif + kFrame, 0, 0, "", 1},
  };
}

class MetadataTable : public ::testing::TestWithParam<TMetadataCase> {};

TEST_P(MetadataTable, ReadInTheHeaderWalkWhenAsked) {
  const TMetadataCase& c = GetParam();
  const TMemoryBytes bytes(reinterpret_cast<const uint8_t*>(c.Bytes.data()), c.Bytes.size());
  const TJpegHeader asked = ReadJpegHeader(bytes, {.Resolution = true, .DateTaken = true});
  const TImageDensity density = ChooseDensity(asked);
  EXPECT_DOUBLE_EQ(density.AcrossDpi, c.Across);
  EXPECT_DOUBLE_EQ(density.DownDpi, c.Down);
  EXPECT_EQ(asked.DateTaken, c.Taken);
  EXPECT_EQ(asked.Orientation, c.Orientation);

  // Not asked, the walk reads none of it and answers all else alike.
  const TJpegHeader plain = ReadJpegHeader(bytes);
  EXPECT_FALSE(plain.JfifResolution);
  EXPECT_FALSE(plain.ExifResolution);
  EXPECT_EQ(plain.DateTaken, "");
  EXPECT_EQ(plain.Verdict, asked.Verdict);
  EXPECT_EQ(plain.Orientation, asked.Orientation);
  EXPECT_EQ(plain.Width, asked.Width);
  EXPECT_EQ(plain.FrameEnd, asked.FrameEnd);

  // Each asked for alone, and from a file.
  EXPECT_EQ(ReadJpegHeader(bytes, {.DateTaken = true}).ExifResolution, std::nullopt);
  EXPECT_EQ(ReadJpegHeader(bytes, {.Resolution = true}).DateTaken, "");
  TTempDir dir;
  WriteFile(dir / "photo.jpg", c.Bytes);
  const TImageDensity fromFile = ReadJpegDensity(dir / "photo.jpg");
  EXPECT_DOUBLE_EQ(fromFile.AcrossDpi, c.Across);
  EXPECT_DOUBLE_EQ(fromFile.DownDpi, c.Down);
  EXPECT_EQ(ReadJpegDateTaken(dir / "photo.jpg"), c.Taken);
  EXPECT_EQ(ReadJpegOrientation(dir / "photo.jpg"), c.Orientation);
}

INSTANTIATE_TEST_SUITE_P(Segments, MetadataTable, ::testing::ValuesIn(MetadataCases()),
                         [](const auto& info) { return info.param.Name; });

// Resolutions no photo has are passed over, each in words, JFIF first.
TEST(ChooseDensity, ImplausibleOnesPassedOverInOrder) {
  TJpegHeader header;
  header.JfifResolution = TStatedResolution{0, 72};
  header.ExifResolution = TStatedResolution{100001, 300};
  std::vector<std::string> ignored;
  const TImageDensity density = ChooseDensity(header, &ignored);
  EXPECT_EQ(density.AcrossDpi, 0);
  EXPECT_EQ(density.DownDpi, 0);
  EXPECT_EQ(ignored,
            (std::vector<std::string>{"JFIF resolution 0 x 72 dpi ignored (only 1 to 100000 dpi is taken)",
                                      "EXIF resolution 100001 x 300 dpi ignored (only 1 to 100000 dpi is taken)"}));
  header.ExifResolution = TStatedResolution{1, 100000};
  ignored.clear();
  EXPECT_EQ(ChooseDensity(header, &ignored).DownDpi, 100000);
  EXPECT_EQ(ignored.size(), 1u);
}

}  // namespace
