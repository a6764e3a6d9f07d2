// SPDX-License-Identifier: MIT
// The library's document options: PDF text strings, greyscale taken only when
// asked for, pages placed by the resolution the file states or one given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conversion_fixtures.h"
#include "pdfassembly/convert.h"
#include "pdf_text_string.h"
#include "pdfassembly/orientation.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/posix/shell.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using pdfassemblytest::Outcome;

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
       ExifMetadataSegment({.Across = 1, .Down = 1, .Denominator = 4294967295u}),
       fromFile,
       "400 300",
       {"EXIF resolution 2.32831e-10 x 2.32831e-10 dpi ignored"}},
      {"ExifZeroDpi",
       ExifMetadataSegment({.Across = 0, .Down = 300}),
       fromFile,
       "400 300",
       {"EXIF resolution 0 x 300 dpi ignored"}},
      {"Exif4294967295Dpi",
       ExifMetadataSegment({.Across = 4294967295u, .Down = 4294967295u}),
       fromFile,
       "400 300",
       {"EXIF resolution 4.29497e+09 x 4.29497e+09 dpi ignored (only 1 to 100000 dpi is taken)"}},
      {"JfifZeroDpiThenExif",
       JfifSegment(1, 0, 72) + ExifMetadataSegment({.Across = 144, .Down = 144}),
       fromFile,
       "200 150",
       {"JFIF resolution 0 x 72 dpi ignored (only 1 to 100000 dpi is taken)"}},
      {"ExifHundredThousandDpiIsTaken",
       ExifMetadataSegment({.Across = 100000, .Down = 100000}),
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
      {"PlainPhotoSize", ExifMetadataSegment({}), fromFile, "400 300", {}},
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
    for (const pdfassembly::TImageNote& note : report.Notes) notes.push_back(note.Reason);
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
    const platform::TResult<void> checked = pdfassembly::CheckPlacement(placement);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.Failure().Kind, platform::TFailureKind::Refused);
    EXPECT_NE(checked.Failure().Reason, "");
  }
  EXPECT_TRUE(pdfassembly::CheckPlacement({.PaperWidth = 1, .PaperHeight = 14400}));
  EXPECT_TRUE(pdfassembly::CheckPlacement({.Margin = 7199}));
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

// Each photo's own turn comes after its EXIF orientation and the placement's
// rotation: every page turned alike is the document of that rotation, byte for
// byte, and mixed turns turn each page as asked, as a reader shows them.
TEST(PhotoTurns, AddToTheRotation) {
  TTempDir dir;
  MakeRealJpeg(dir, "a.jpg", 30, 20);
  const std::vector<std::string> photos = {dir / "a.jpg", dir / "a.jpg", dir / "a.jpg", dir / "a.jpg"};
  pdfassembly::TConvertOptions rotated;
  rotated.Placement = pdfassembly::TPagePlacement{.Rotate = 90};
  ASSERT_EQ(pdfassembly::ConvertJpegsToPdfReporting(photos, dir / "rotated.pdf", rotated).Result,
            pdfassembly::crSuccess);
  for (const bool placed : {false, true}) {
    pdfassembly::TConvertOptions turned;
    if (placed) turned.Placement = pdfassembly::TPagePlacement{};
    turned.Turns = {90, 90, 90, 90};
    ASSERT_EQ(pdfassembly::ConvertJpegsToPdfReporting(photos, dir / "turned.pdf", turned).Result,
              pdfassembly::crSuccess);
    EXPECT_EQ(ReadFile(dir / "turned.pdf"), ReadFile(dir / "rotated.pdf")) << "placed " << placed;
  }
  pdfassembly::TConvertOptions mixed = rotated;
  mixed.Turns = {0, 90, -90, 180};
  const pdfassembly::TConvertReport report = pdfassembly::ConvertJpegsToPdfReporting(photos, dir / "mixed.pdf", mixed);
  ASSERT_EQ(report.Result, pdfassembly::crSuccess) << Outcome(report);
  ExpectReadersAccept(dir / "mixed.pdf", 4);
  const TCommandResult info =
      RunCommand("pdfinfo -f 1 -l 4 " + Quoted(dir / "mixed.pdf") + " | awk '/ rot:/ {print $4}'");
  EXPECT_EQ(info.Output, "90\n180\n0\n270\n");
}

// A turn other than a quarter turn is refused before anything is read.
TEST(PhotoTurns, OnlyQuarterTurns) {
  TTempDir dir;
  MakeRealJpeg(dir, "a.jpg", 30, 20);
  pdfassembly::TConvertOptions options;
  options.Turns = {45};
  const pdfassembly::TConvertReport report =
      pdfassembly::ConvertJpegsToPdfReporting({dir / "a.jpg"}, dir / "out.pdf", options);
  EXPECT_EQ(report.Result, pdfassembly::crBadOutput);
  EXPECT_EQ(report.OutputReason, "pages turn by quarter turns only");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

}  // namespace
