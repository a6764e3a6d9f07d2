// SPDX-License-Identifier: MIT
// The library's document options: resolution and date read from the file's
// metadata, PDF text strings, and greyscale taken only when asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pdfassembly/convert.h"
#include "pdfassembly/document_info.h"
#include "pdfassembly/jpeg_metadata.h"
#include "pdfassembly/jpeg_reader.h"
#include "test_support.h"

namespace {

using namespace testsupport;

// Little-endian TIFF values.
std::string Le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16)); }
std::string Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  return Le16(tag) + Le16(type) + Le32(count) + Le32(value);
}

// An EXIF APP1 segment with XResolution and YResolution (as across/1 and
// down/1), ResolutionUnit unit (0: left out) and, in the EXIF directory,
// DateTimeOriginal taken; the rationals over denominator when given.
std::string ExifWithResolution(uint32_t across, uint32_t down, uint16_t unit, const std::string& taken,
                               uint32_t denominator = 1) {
  // IFD0 at 8: the count, up to four entries, the next-directory link; then
  // the two rationals, the EXIF directory and the date.
  const uint32_t entries = unit != 0 ? 4 : 3;
  const uint32_t values = 8 + 2 + 12 * entries + 4;
  const uint32_t exifDirectory = values + 16;
  const uint32_t date = exifDirectory + 2 + 12 + 4;
  std::string tiff = "II*" + std::string(1, '\0') + Le32(8) + Le16(static_cast<uint16_t>(entries));
  tiff += Entry(0x011A, 5, 1, values) + Entry(0x011B, 5, 1, values + 8);
  if (unit != 0) tiff += Entry(0x0128, 3, 1, unit);
  tiff += Entry(0x8769, 4, 1, exifDirectory) + Le32(0);
  tiff += Le32(across) + Le32(denominator) + Le32(down) + Le32(denominator);
  tiff += Le16(1) + Entry(0x9003, 2, 20, date) + Le32(0);
  tiff += taken + std::string(1, '\0');
  return Segment(0xFFE1, std::string("Exif\0\0", 6) + tiff);
}

// SOI, a JFIF segment with units and densities, optionally an EXIF segment, a frame.
std::string JpegWith(uint8_t units, uint16_t across, uint16_t down, const std::string& exif = "") {
  const std::string jfif =
      std::string("JFIF\0\x01\x02", 7) + static_cast<char>(units) + Word(across) + Word(down) + std::string(2, '\0');
  return Word(0xFFD8) + Segment(0xFFE0, jfif) + exif + FrameHeader(0xFFC0, 300, 200, 3);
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
      {"JfifAspectOnlyFallsToExif", JpegWith(0, 1, 1, ExifWithResolution(240, 240, 2, "")), 240, 240},
      {"JfifFirstEvenWithExif", JpegWith(1, 96, 96, ExifWithResolution(240, 240, 2, "")), 96, 96},
      {"ExifCentimetres", JpegWith(0, 1, 1, ExifWithResolution(50, 100, 3, "")), 127, 254},
      {"ExifWithoutUnitIsInches", JpegWith(0, 1, 1, ExifWithResolution(72, 72, 0, "")), 72, 72},
      {"ExifUnitNone", JpegWith(0, 1, 1, ExifWithResolution(72, 72, 1, "")), 0, 0},
      {"NeitherSays", JpegWith(0, 1, 1), 0, 0},
      {"NotAJpeg", "GIF89a", 0, 0},
      {"CutInsideExif", JpegWith(0, 1, 1, ExifWithResolution(72, 72, 2, "")).substr(0, 40), 0, 0},
  };
  for (const TDensityCase& c : cases) {
    TTempDir dir;
    WriteFile(dir / "photo.jpg", c.Bytes);
    const pdfassembly::TImageDensity density = pdfassembly::ReadJpegDensity(dir / "photo.jpg");
    EXPECT_DOUBLE_EQ(density.AcrossDpi, c.Across) << c.Name;
    EXPECT_DOUBLE_EQ(density.DownDpi, c.Down) << c.Name;
  }
}

TEST(ReadJpegDateTaken, FromTheExifDirectory) {
  TTempDir dir;
  WriteFile(dir / "dated.jpg", JpegWith(0, 1, 1, ExifWithResolution(72, 72, 2, "2024:07:01 18:30:05")));
  WriteFile(dir / "plain.jpg", JpegWith(0, 1, 1));
  EXPECT_EQ(pdfassembly::ReadJpegDateTaken(dir / "dated.jpg"), "2024:07:01 18:30:05");
  EXPECT_EQ(pdfassembly::ReadJpegDateTaken(dir / "plain.jpg"), "");
  EXPECT_EQ(pdfassembly::ReadJpegDateTaken(dir / "missing.jpg"), "");
  // What EXIF writes for a time not known.
  for (const std::string& unknown :
       {std::string("    :  :     :  :  "), std::string(19, ' '), std::string("0000:00:00 00:00:00")}) {
    WriteFile(dir / "unknown.jpg", JpegWith(0, 1, 1, ExifWithResolution(72, 72, 2, unknown)));
    EXPECT_EQ(pdfassembly::ReadJpegDateTaken(dir / "unknown.jpg"), "") << "'" << unknown << "'";
  }
}

TEST(PdfTextString, LiteralForAsciiUtf16Otherwise) {
  EXPECT_EQ(pdfassembly::PdfTextString("Summer 2024"), "(Summer 2024)");
  EXPECT_EQ(pdfassembly::PdfTextString("a(b)\\c"), "(a\\(b\\)\\\\c)");
  EXPECT_EQ(pdfassembly::PdfTextString("Çay"), "<FEFF00C700610079>");
  EXPECT_EQ(pdfassembly::PdfTextString("\xF0\x9F\x98\x80"), "<FEFFD83DDE00>");  // a surrogate pair
  EXPECT_EQ(pdfassembly::PdfTextString("tab\there"), "<FEFF00740061006200090068006500720065>");
  EXPECT_EQ(pdfassembly::PdfTextString("bad\xFF"), "<FEFF006200610064FFFD>");
  EXPECT_EQ(pdfassembly::PdfTextString("\xC0\xAF"), "<FEFFFFFDFFFD>");  // an overlong form
}

// The window's conversion keeps refusing greyscale; the option takes it.
TEST(GreyscaleOption, RefusedUnlessAsked) {
  TTempDir dir;
  MakeRealJpeg(dir, "grey.jpg", 30, 20, "-grayscale");
  EXPECT_EQ(pdfassembly::ConvertJpegsToPdf({dir / "grey.jpg"}, dir / "out.pdf"), 0);
  pdfassembly::TConvertOptions options;
  options.AcceptGreyscale = true;
  const pdfassembly::TConvertReport report =
      pdfassembly::ConvertJpegsToPdfReporting({dir / "grey.jpg"}, dir / "out.pdf", options);
  EXPECT_EQ(report.Result, pdfassembly::crSuccess) << Outcome(report);
  EXPECT_NE(ReadFile(dir / "out.pdf").find("/ColorSpace /DeviceGray\n"), std::string::npos);
  ExpectReadersAccept(dir / "out.pdf", 1);
}

// A placement that can place nothing is refused before anything is read.
TEST(PlacementOption, ImpossiblePlacementRefused) {
  TTempDir dir;
  MakeRealJpeg(dir, "a.jpg", 30, 20);
  pdfassembly::TConvertOptions options;
  options.Placement = pdfassembly::TPagePlacement{.PaperWidth = 100, .PaperHeight = 200, .Margin = 50};
  const pdfassembly::TConvertReport report =
      pdfassembly::ConvertJpegsToPdfReporting({dir / "a.jpg"}, dir / "out.pdf", options);
  EXPECT_EQ(report.Result, pdfassembly::crBadOutput);
  EXPECT_EQ(report.OutputReason, "the margins leave no room for the photo");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

// The photo at path with segment put in after its start-of-image marker, before
// anything its encoder wrote.
void InsertAfterStart(const std::string& path, const std::string& segment) {
  std::string bytes = ReadFile(path);
  WriteFile(path, bytes.insert(2, segment));
}

// A JFIF segment stating a resolution in dots per inch (units 1).
std::string JfifSegment(uint16_t across, uint16_t down) {
  return Segment(0xFFE0, std::string("JFIF\0\x01\x02\x01", 8) + Word(across) + Word(down) + std::string(2, '\0'));
}

struct TPageRangeCase {
  const char* Name;
  std::string Metadata;  // segments put before the encoder's own
  pdfassembly::TPagePlacement Placement;
  std::string MediaBox;
  std::vector<std::string> Notes;  // what the report says of the photo
};

// Whatever a photo's file says and whatever the placement asks, every page is
// 1 to 14400 points a side: resolutions no photo has are ignored as if absent
// (a file of 400 x 300 pixels then makes a page of that many points), and a
// page that would be larger or smaller is scaled down or widened. Each
// document passes qpdf, and pdftoppm and MuPDF draw it without complaint.
TEST(PagesInRange, WhateverTheInputsSay) {
  using pdfassembly::TResolution;
  const pdfassembly::TPagePlacement fromFile{.Resolution = TResolution::FromFile};
  const std::string resized = "page resized to ";
  const TPageRangeCase cases[] = {
      {"ExifOneIn4294967295Dpi",
       ExifWithResolution(1, 1, 2, "", 4294967295u),
       fromFile,
       "400 300",
       {"EXIF resolution 2.32831e-10 x 2.32831e-10 dpi ignored"}},
      {"ExifZeroDpi", ExifWithResolution(0, 300, 2, ""), fromFile, "400 300", {"EXIF resolution 0 x 300 dpi ignored"}},
      {"Exif4294967295Dpi",
       ExifWithResolution(4294967295u, 4294967295u, 2, ""),
       fromFile,
       "400 300",
       {"EXIF resolution 4.29497e+09 x 4.29497e+09 dpi ignored (only 1 to 100000 dpi is taken)"}},
      {"JfifZeroDpiThenExif",
       JfifSegment(0, 72) + ExifWithResolution(144, 144, 2, ""),
       fromFile,
       "200 150",
       {"JFIF resolution 0 x 72 dpi ignored (only 1 to 100000 dpi is taken)"}},
      {"ExifHundredThousandDpiIsTaken",
       ExifWithResolution(100000, 100000, 2, ""),
       fromFile,
       "1 1",
       {resized + "1 x 1 pt: pages are 1 to 14400 pt a side"}},
      {"GivenOneDpi",
       "",
       {.Resolution = TResolution::Given, .DotsPerInch = 1},
       "14400 10800",
       {resized + "14400 x 10800 pt: pages are 1 to 14400 pt a side"}},
      {"MarginAroundALargePhoto",
       "",
       {.Margin = 7100},
       "14400 14301.3699",
       {resized + "14400 x 14301.4 pt: pages are 1 to 14400 pt a side"}},
      {"PlainPhotoSize", ExifWithResolution(72, 72, 2, ""), fromFile, "400 300", {}},
  };
  for (const TPageRangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    const std::string photo = MakeRealJpeg(dir, "photo.jpg", 400, 300);
    if (!c.Metadata.empty()) InsertAfterStart(photo, c.Metadata);
    pdfassembly::TConvertOptions options;
    options.Placement = c.Placement;
    const pdfassembly::TConvertReport report =
        pdfassembly::ConvertJpegsToPdfReporting({photo}, dir / "out.pdf", options);
    ASSERT_EQ(report.Result, pdfassembly::crSuccess) << Outcome(report);
    EXPECT_NE(ReadFile(dir / "out.pdf").find("/MediaBox [ 0 0 " + c.MediaBox + " ]\n"), std::string::npos);
    std::vector<std::string> notes;
    for (const pdfassembly::TImageProblem& note : report.Notes) notes.push_back(note.Reason);
    ASSERT_EQ(notes.size(), c.Notes.size());
    for (size_t k = 0; k < notes.size(); ++k) EXPECT_TRUE(notes[k].starts_with(c.Notes[k])) << notes[k];
    ExpectReadersAccept(dir / "out.pdf", 1);
    EXPECT_EQ(DrawingComplaints(dir / "out.pdf", dir.Path().string(), 1), "");
  }
}

// The placements no page can come of are refused before anything is read.
TEST(PagesInRange, PlacementsOutsideRefused) {
  const pdfassembly::TPagePlacement refused[] = {
      {.PaperWidth = 0.00001, .PaperHeight = 100},
      {.PaperWidth = 100, .PaperHeight = 14400.5},
      {.Margin = 7200},
      {.Resolution = pdfassembly::TResolution::Given, .DotsPerInch = 100001},
      {.Resolution = pdfassembly::TResolution::Given, .DotsPerInch = 0.5},
  };
  for (const pdfassembly::TPagePlacement& placement : refused) {
    EXPECT_NE(pdfassembly::PlacementProblem(placement), "");
  }
  EXPECT_EQ(pdfassembly::PlacementProblem({.PaperWidth = 1, .PaperHeight = 14400}), "");
  EXPECT_EQ(pdfassembly::PlacementProblem({.Margin = 7199}), "");
}

}  // namespace

namespace {

// Bookmarks must open pages of the document and follow their holders: any
// other outline is refused before anything is written.
TEST(OutlineOption, ImpossibleOutlineRefused) {
  TTempDir dir;
  MakeRealJpeg(dir, "a.jpg", 30, 20);
  const struct {
    pdfassembly::TOutline Outline;
    const char* Reason;
  } cases[] = {
      {{{"a", 1, -1}}, "a bookmark opens a page the document does not have"},
      {{{"a", 0, 0}}, "a bookmark is held by one that does not come before it"},
      {{{"a", 0, -1}, {"b", 0, 5}}, "a bookmark is held by one that does not come before it"},
  };
  for (const auto& c : cases) {
    pdfassembly::TConvertOptions options;
    options.Outline = c.Outline;
    const pdfassembly::TConvertReport report =
        pdfassembly::ConvertJpegsToPdfReporting({dir / "a.jpg"}, dir / "out.pdf", options);
    EXPECT_EQ(report.Result, pdfassembly::crBadOutput);
    EXPECT_EQ(report.OutputReason, c.Reason);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  }
}

// A quarter turn by hand composes with the EXIF turn, mirroring kept.
TEST(OrientationTurn, ComposesWithExif) {
  EXPECT_EQ(pdfassembly::TurnedOrientation(1, 90), 6);
  EXPECT_EQ(pdfassembly::TurnedOrientation(6, 90), 3);
  EXPECT_EQ(pdfassembly::TurnedOrientation(8, 90), 1);
  EXPECT_EQ(pdfassembly::TurnedOrientation(2, 180), 4);
  EXPECT_EQ(pdfassembly::TurnedOrientation(5, 90), 2);
  EXPECT_EQ(pdfassembly::TurnedOrientation(3, 0), 3);
}

}  // namespace
