// SPDX-License-Identifier: MIT
// Pages sized and filled by --page-size, --fit, --margin and --dpi, checked
// with real readers: the page size pdfinfo reports, and where the photo shows
// on the page pdftoppm renders, against the rectangle worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_runner.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/posix/shell.h"
#include "testsupport/temp_folder.h"

namespace clitest {
namespace {

using testsupport::Quoted;
using testsupport::RunCommand;

constexpr double kMillimetre = 72 / 25.4;
constexpr double kA4Short = 210 * kMillimetre, kA4Long = 297 * kMillimetre;
constexpr double kA5Short = 148 * kMillimetre, kA5Long = 210 * kMillimetre;
constexpr double kB5Short = 176 * kMillimetre, kB5Long = 250 * kMillimetre;
// The photo: 300 x 200 pixels, blue with a red quarter in its stored top-left corner.
constexpr int kPhotoWidth = 300, kPhotoHeight = 200;

// A photo as cjpeg makes it, with an EXIF orientation (1: none added) and a
// JFIF density in dots per inch (0: none).
std::string MakePhoto(const testsupport::TTempDir& dir, const std::string& name, int orientation, int dpi) {
  std::string ppm = "P6\n" + std::to_string(kPhotoWidth) + " " + std::to_string(kPhotoHeight) + "\n255\n";
  for (int y = 0; y < kPhotoHeight; ++y) {
    for (int x = 0; x < kPhotoWidth; ++x) {
      const bool red = x < kPhotoWidth / 2 && y < kPhotoHeight / 2;
      ppm += red ? std::string("\xff\x00\x00", 3) : std::string("\x00\x00\xff", 3);
    }
  }
  testsupport::WriteFile(dir / "photo.ppm", ppm);
  const std::string path = dir / name;
  const auto made = RunCommand("cjpeg -quality 95 -outfile " + Quoted(path) + " " + Quoted(dir / "photo.ppm"));
  if (made.ExitCode != 0) throw std::runtime_error(made.Output);
  std::string jpeg = testsupport::ReadFile(path);
  if (jpeg.compare(6, 5, std::string("JFIF\0", 5)) != 0) throw std::runtime_error("no JFIF segment");
  if (dpi > 0) {
    jpeg[13] = 1;  // units: dots per inch
    jpeg.replace(14, 4, testsupport::Word(static_cast<uint16_t>(dpi)) + testsupport::Word(static_cast<uint16_t>(dpi)));
  }
  // After SOI and the 18-byte JFIF segment.
  if (orientation != 1) jpeg.insert(20, testsupport::ExifSegment(static_cast<uint16_t>(orientation)));
  testsupport::WriteFile(path, jpeg);
  return path;
}

// A rectangle on the page as it is seen, in points from its top-left corner.
struct TRect {
  double X, Y, Width, Height;
};

enum class TCorner { TopLeft, TopRight, BottomLeft, BottomRight };

struct TPlacementCase {
  const char* Name;
  std::vector<std::string> Options;
  int Orientation = 1;
  int FileDpi = 0;
  double PageWidth = 0;  // as seen, after the page's turn
  double PageHeight = 0;
  TRect Photo = {};  // the part of the photo that shows
  TCorner Red = TCorner::TopLeft;
};

std::ostream& operator<<(std::ostream& out, const TPlacementCase& c) { return out << c.Name; }

// A page rendered at one pixel per point.
struct TRendering {
  int Width = 0, Height = 0;
  std::string Pixels;  // RGB
  const unsigned char* At(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(Pixels.data()) + 3 * (static_cast<size_t>(y) * Width + x);
  }
};

TRendering Render(const std::string& pdf, const testsupport::TTempDir& dir) {
  const auto run = RunCommand("pdftoppm -r 72 -f 1 -l 1 -singlefile " + Quoted(pdf) + " " + Quoted(dir / "page"));
  if (run.ExitCode != 0) throw std::runtime_error(run.Output);
  const std::string ppm = testsupport::ReadFile(dir / "page.ppm");
  TRendering page;
  int pixelsStart = 0;
  int maxValue = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &page.Width, &page.Height, &maxValue, &pixelsStart) != 3) {
    throw std::runtime_error("not a PPM");
  }
  page.Pixels = ppm.substr(static_cast<size_t>(pixelsStart) + 1);
  return page;
}

// The smallest rectangle (in pixels) holding every pixel that passes.
template <typename Test>
TRect Bounds(const TRendering& page, Test&& passes) {
  int left = page.Width, top = page.Height, right = -1, bottom = -1;
  for (int y = 0; y < page.Height; ++y) {
    for (int x = 0; x < page.Width; ++x) {
      if (!passes(page.At(x, y))) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

class Placement : public testing::TestWithParam<TPlacementCase> {};

TEST_P(Placement, PageSizeAndPhotoRectangle) {
  const TPlacementCase& c = GetParam();
  testsupport::TTempDir dir;
  const std::string photo = MakePhoto(dir, "photo.jpg", c.Orientation, c.FileDpi);
  std::vector<std::string> args = c.Options;
  for (const std::string& tail : {std::string("-o"), dir / "out.pdf", photo}) args.push_back(tail);
  const TProgramRun run = RunProgram({.Args = args});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  testsupport::ExpectReadersAccept(dir / "out.pdf", 1);

  // pdfinfo: the page's box and turn give the page as seen.
  const auto info = RunCommand("pdfinfo " + Quoted(dir / "out.pdf"));
  std::smatch size, turn;
  ASSERT_TRUE(std::regex_search(info.Output, size, std::regex(R"(Page size: +([0-9.]+) x ([0-9.]+) pts)")));
  ASSERT_TRUE(std::regex_search(info.Output, turn, std::regex(R"(Page rot: +([0-9]+))")));
  const bool quarter = turn[1] == "90" || turn[1] == "270";
  EXPECT_NEAR(std::stod(quarter ? size[2] : size[1]), c.PageWidth, 0.01) << info.Output;
  EXPECT_NEAR(std::stod(quarter ? size[1] : size[2]), c.PageHeight, 0.01) << info.Output;

  // pdftoppm: where the photo shows, within the blur of the JPEG's edges.
  const TRendering page = Render(dir / "out.pdf", dir);
  EXPECT_NEAR(page.Width, c.PageWidth, 1);
  EXPECT_NEAR(page.Height, c.PageHeight, 1);
  const TRect shown = Bounds(page, [](const unsigned char* p) { return p[0] < 200 || p[1] < 200 || p[2] < 200; });
  constexpr double kTolerance = 2;
  EXPECT_NEAR(shown.X, c.Photo.X, kTolerance);
  EXPECT_NEAR(shown.Y, c.Photo.Y, kTolerance);
  EXPECT_NEAR(shown.Width, c.Photo.Width, kTolerance);
  EXPECT_NEAR(shown.Height, c.Photo.Height, kTolerance);

  // The red quarter shows in the corner the photo's turn puts it.
  const TRect red = Bounds(page, [](const unsigned char* p) { return p[0] > 150 && p[1] < 100 && p[2] < 100; });
  ASSERT_GT(red.Width, 0);
  const bool left = red.X + red.Width / 2 < shown.X + shown.Width / 2;
  const bool top = red.Y + red.Height / 2 < shown.Y + shown.Height / 2;
  const TCorner corner =
      top ? (left ? TCorner::TopLeft : TCorner::TopRight) : (left ? TCorner::BottomLeft : TCorner::BottomRight);
  EXPECT_EQ(static_cast<int>(corner), static_cast<int>(c.Red));
}

// Scales worked out by hand: into takes the smaller of the two ratios of room
// to photo, fill the larger.
const TPlacementCase kPlacementCases[] = {
    {"IntoA4TurnsThePaperToTheLandscapePhoto",
     {"--page-size", "A4"},
     1,
     0,
     kA4Long,
     kA4Short,
     // scale 841.89 / 300 = 2.8063; height 561.26, centred
     {0, (kA4Short - 200 * kA4Long / 300) / 2, kA4Long, 200 * kA4Long / 300}},
    {"IntoPinnedPortraitWithMargin",
     {"--page-size=a4-portrait", "--margin", "10mm"},
     1,
     0,
     kA4Short,
     kA4Long,
     {10 * kMillimetre, (kA4Long - 200 * (kA4Short - 20 * kMillimetre) / 300) / 2, kA4Short - 20 * kMillimetre,
      200 * (kA4Short - 20 * kMillimetre) / 300}},
    {"FillCoversThePage", {"--page-size", "A5", "--fit", "fill"}, 1, 0, kA5Long, kA5Short, {0, 0, kA5Long, kA5Short}},
    {"FillIsCutAtTheMargins",
     {"--page-size", "100x100mm", "--fit", "fill", "--margin", "20pt"},
     1,
     0,
     100 * kMillimetre,
     100 * kMillimetre,
     {20, 20, 100 * kMillimetre - 40, 100 * kMillimetre - 40}},
    {"ExactAtTheGivenResolution",
     {"--page-size", "A4", "--fit", "exact", "--dpi", "144"},
     1,
     0,
     kA4Long,
     kA4Short,
     {(kA4Long - 150) / 2, (kA4Short - 100) / 2, 150, 100}},
    {"ExactAtTheFilesDensity",
     {"--page-size", "A4", "--fit", "exact"},
     1,
     144,
     kA4Long,
     kA4Short,
     {(kA4Long - 150) / 2, (kA4Short - 100) / 2, 150, 100}},
    {"PhysicalSizeFromTheFile", {"--dpi", "auto"}, 1, 144, 150, 100, {0, 0, 150, 100}},
    {"PhysicalSizeWithoutDensityIsThePixelSize", {"--dpi", "auto"}, 1, 0, 300, 200, {0, 0, 300, 200}},
    {"PhysicalSizeAtTheGivenResolution", {"--dpi", "36"}, 1, 144, 600, 400, {0, 0, 600, 400}},
    {"MarginWithoutPaperGrowsThePage", {"--margin", "10pt"}, 1, 0, 320, 220, {10, 10, 300, 200}},
    // EXIF 6: turned a quarter clockwise, so the photo stands 200 x 300 and
    // its stored top-left corner shows top right.
    {"TurnedPhotoGetsPortraitPaper",
     {"--page-size", "A4"},
     6,
     0,
     kA4Short,
     kA4Long,
     {(kA4Short - 200 * kA4Long / 300) / 2, 0, 200 * kA4Long / 300, kA4Long},
     TCorner::TopRight},
    // EXIF 2: mirrored left to right.
    {"MirroredPhotoExact",
     {"--page-size", "Letter", "--fit", "exact", "--dpi", "72"},
     2,
     0,
     792,
     612,
     {246, 206, 300, 200},
     TCorner::TopRight},
    // EXIF 7: turned and mirrored; the stored top-left corner shows bottom right.
    {"TurnedAndMirroredOnPinnedLandscape",
     {"--page-size", "A4-landscape"},
     7,
     0,
     kA4Long,
     kA4Short,
     {(kA4Long - 200 * kA4Short / 300) / 2, 0, 200 * kA4Short / 300, kA4Short},
     TCorner::BottomRight},

    // The other papers.
    {"IntoB5",
     {"--page-size", "b5"},
     1,
     0,
     kB5Long,
     kB5Short,
     {0, (kB5Short - 200 * kB5Long / 300) / 2, kB5Long, 200 * kB5Long / 300}},
    {"TabloidTurnsToThePortraitPhoto",
     {"--page-size", "Tabloid"},
     6,
     0,
     792,
     1224,
     {0, (1224 - 300 * 792 / 200.0) / 2, 792, 300 * 792 / 200.0},
     TCorner::TopRight},
    // Ledger is the sheet named lying on its side: it stays so for a portrait photo.
    {"LedgerStaysLandscape",
     {"--page-size", "ledger"},
     6,
     0,
     1224,
     792,
     {(1224 - 200 * 792 / 300.0) / 2, 0, 200 * 792 / 300.0, 792},
     TCorner::TopRight},
    {"LedgerPinnedPortrait",
     {"--page-size", "Ledger-portrait"},
     1,
     0,
     792,
     1224,
     {0, (1224 - 200 * 792 / 300.0) / 2, 792, 200 * 792 / 300.0}},

    // Margins per side: top, right, bottom, left as the page is seen.
    {"FourMarginsWithoutPaper", {"--margin", "5pt,10pt,15pt,20pt"}, 1, 0, 330, 220, {20, 5, 300, 200}},
    // Only opposite sides add up to the largest page: one alone may take nearly all of it.
    {"OneSideAloneNearlyFillsTheLargestPage", {"--margin", "7000pt,0,0,0"}, 1, 0, 300, 7200, {0, 7000, 300, 200}},
    {"FourMarginsOnATurnedPhoto",
     {"--margin", "5pt,10pt,15pt,20pt"},
     6,
     0,
     230,
     320,
     {20, 5, 200, 300},
     TCorner::TopRight},
    // Room 300 x 280: the photo keeps its size, centred down.
    {"TwoMarginsOnPaper", {"--page-size", "400x300pt", "--margin", "10pt,50pt"}, 1, 0, 400, 300, {50, 50, 300, 200}},
    {"SideMarginsOnPinnedLandscape",
     {"--page-size", "A4-landscape", "--margin", "0,110mm"},
     1,
     0,
     kA4Long,
     kA4Short,
     {110 * kMillimetre, (kA4Short - 200 * (kA4Long - 220 * kMillimetre) / 300) / 2, kA4Long - 220 * kMillimetre,
      200 * (kA4Long - 220 * kMillimetre) / 300}},
    // EXIF 8 stands the photo 200 x 300; the room, 240 x 300, is filled at
    // 1.2 and cut at the margins, the photo's stored top-left bottom left.
    {"FillCutAtFourMarginsOfATurnedPhoto",
     {"--page-size", "300x400pt", "--fit", "fill", "--margin", "10pt,20pt,90pt,40pt"},
     8,
     0,
     300,
     400,
     {40, 10, 240, 300},
     TCorner::BottomLeft},

    // Shrink and enlarge: into, but only one way.
    {"ShrinkKeepsASmallPhoto",
     {"--page-size", "A4", "--fit", "shrink"},
     1,
     0,
     kA4Long,
     kA4Short,
     {(kA4Long - 300) / 2, (kA4Short - 200) / 2, 300, 200}},
    {"ShrinkKeepsThePhysicalSize",
     {"--page-size", "A4", "--fit", "shrink"},
     1,
     144,
     kA4Long,
     kA4Short,
     {(kA4Long - 150) / 2, (kA4Short - 100) / 2, 150, 100}},
    {"ShrinkShrinksABigPhoto", {"--page-size", "200x100pt", "--fit", "shrink"}, 1, 0, 200, 100, {25, 0, 150, 100}},
    {"EnlargeEnlargesASmallPhoto",
     {"--page-size", "A4", "--fit", "enlarge"},
     1,
     0,
     kA4Long,
     kA4Short,
     {0, (kA4Short - 200 * kA4Long / 300) / 2, kA4Long, 200 * kA4Long / 300}},
    // 300 x 200 on a 200 x 100 page: kept whole, centred, spilling over.
    {"EnlargeKeepsABigPhoto", {"--page-size", "200x100pt", "--fit", "enlarge"}, 1, 0, 200, 100, {0, 0, 200, 100}},

    // Turns by hand.
    {"RotateAfterTheExifTurn", {"--rotate", "90"}, 6, 0, 300, 200, {0, 0, 300, 200}, TCorner::BottomRight},
    {"RotateStandsThePhotoOnPortraitPaper",
     {"--page-size", "A4", "--rotate=270"},
     1,
     0,
     kA4Short,
     kA4Long,
     {(kA4Short - 200 * kA4Long / 300) / 2, 0, 200 * kA4Long / 300, kA4Long},
     TCorner::BottomLeft},
    {"RotateHalfWithMargins",
     {"--rotate", "180", "--margin", "5pt,10pt,15pt,20pt"},
     1,
     0,
     330,
     220,
     {20, 5, 300, 200},
     TCorner::BottomRight},
    {"IgnoreOrientation", {"--ignore-orientation"}, 6, 0, 300, 200, {0, 0, 300, 200}},
    {"IgnoreOrientationThenRotate",
     {"--ignore-orientation", "--rotate", "270"},
     6,
     0,
     200,
     300,
     {0, 0, 200, 300},
     TCorner::BottomLeft},
    {"MirroredPhotoRotated", {"--rotate", "90"}, 2, 0, 200, 300, {0, 0, 200, 300}, TCorner::BottomRight},
};

INSTANTIATE_TEST_SUITE_P(Cases, Placement, testing::ValuesIn(kPlacementCases),
                         [](const testing::TestParamInfo<TPlacementCase>& info) { return info.param.Name; });

struct TContentRangeCase {
  const char* Name;
  int Width, Height;  // the photo's pixels
  std::vector<std::string> Options;
  std::string Reason;  // why the photo is refused; empty: written and drawn
};

std::ostream& operator<<(std::ostream& out, const TContentRangeCase& c) { return out << c.Name; }

class ContentRange : public testing::TestWithParam<TContentRangeCase> {};

// A fit that would place a photo past the numbers every reader takes in a
// page's content refuses it (and -n and --json say so alike); within them
// both poppler and MuPDF draw the page.
TEST_P(ContentRange, RefusedOrDrawnByEveryReader) {
  const TContentRangeCase& c = GetParam();
  testsupport::TTempDir dir;
  const std::string photo = testsupport::MakeRealJpeg(dir, "photo.jpg", c.Width, c.Height);
  const auto run = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = c.Options;
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& tail : {std::string("-o"), dir / "out.pdf", photo}) args.push_back(tail);
    return RunProgram({.Args = args});
  };
  const TProgramRun written = run({});
  if (!c.Reason.empty()) {
    const std::string line = "jpeg-to-pdf-cli: " + photo + ": " + c.Reason + "\n";
    EXPECT_EQ(written.ExitStatus, 1);
    EXPECT_EQ(written.Stderr, line);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
    const TProgramRun dry = run({"-n"});
    EXPECT_EQ(dry.ExitStatus, 1);
    EXPECT_EQ(dry.Stderr, line);
    const TProgramRun json = run({"--json"});
    EXPECT_EQ(json.ExitStatus, 1);
    EXPECT_NE(json.Stdout.find("\"reason\":\"" + c.Reason + "\"}]"), std::string::npos) << json.Stdout;
    return;
  }
  ASSERT_EQ(written.ExitStatus, 0) << written.Stderr;
  testsupport::ExpectReadersAccept(dir / "out.pdf", 1);
  EXPECT_EQ(testsupport::DrawingComplaints(dir / "out.pdf", dir.Path().string(), 72), "");
  for (const char* drawing : {"poppler-1.ppm", "mupdf.ppm"}) {
    EXPECT_TRUE(testsupport::DrawnNonBlank(dir / drawing)) << drawing << " shows a blank page";
  }
}

const TContentRangeCase kContentRangeCases[] = {
    {"FillPastTheLimit",
     6000,
     2,
     {"--page-size", "A4", "--fit", "fill"},
     "fit fill would draw the photo 1785827 pt long; readers draw no more than 32767 pt"},
    {"ExactPastTheLimit",
     33000,
     2,
     {"--page-size", "A4", "--fit", "exact"},
     "fit exact would draw the photo 33000 pt long; readers draw no more than 32767 pt"},
    {"EnlargePastTheLimit",
     500,
     2,
     {"--page-size", "A4", "--fit", "enlarge", "--dpi", "1"},
     "fit enlarge would draw the photo 36000 pt long; readers draw no more than 32767 pt"},
    {"FillWithinTheLimit", 300, 8, {"--page-size", "A4", "--fit", "fill"}, ""},
    {"IntoWhateverThePhoto", 6000, 2, {"--page-size", "A4"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ContentRange, testing::ValuesIn(kContentRangeCases),
                         [](const testing::TestParamInfo<TContentRangeCase>& info) {
                           return std::string(info.param.Name);
                         });

// Numbers in the page description are short and exact: no exponent, at most
// four decimals.
TEST(PlacementNumbers, AtMostFourDecimalsAndNoExponent) {
  testsupport::TTempDir dir;
  const std::string photo = MakePhoto(dir, "photo.jpg", 6, 0);
  const TProgramRun run = RunProgram({.Args = {"--page-size", "A4", "--margin", "7mm", "-o", dir / "out.pdf", photo}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  const std::string document = testsupport::ReadFile(dir / "out.pdf");
  std::smatch box, matrix;
  ASSERT_TRUE(std::regex_search(document, box, std::regex(R"(/MediaBox \[ 0 0 ([^ ]+) ([^ ]+) \])")));
  ASSERT_TRUE(std::regex_search(document, matrix, std::regex(R"(\n(\S+ 0 0 \S+ \S+ \S+) cm\n)")));
  EXPECT_EQ(box[1].str() + " " + box[2].str(), "841.8898 595.2756");
  const std::regex number(R"(^-?[0-9]+(\.[0-9]{1,4})?$)");
  std::istringstream words(matrix[1].str());
  for (std::string word; words >> word;) EXPECT_TRUE(std::regex_match(word, number)) << word;
}

// Greyscale JPEGs become DeviceGray images that readers render.
TEST(Greyscale, PagesRender) {
  testsupport::TTempDir dir;
  testsupport::MakeRealJpeg(dir, "grey.jpg", 64, 48, "-grayscale");
  testsupport::MakeRealJpeg(dir, "colour.jpg", 40, 30);
  const TProgramRun run = RunProgram({.Args = {"-o", dir / "out.pdf", dir / "grey.jpg", dir / "colour.jpg"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  testsupport::ExpectReadersAccept(dir / "out.pdf", 2);
  const auto images = RunCommand("pdfimages -list " + Quoted(dir / "out.pdf"));
  EXPECT_TRUE(std::regex_search(images.Output, std::regex(R"(\n +1 +0 image +64 +48 +gray +1 +8 +jpeg)")))
      << images.Output;
  const TRendering page = Render(dir / "out.pdf", dir);
  EXPECT_EQ(page.Width, 64);
  EXPECT_EQ(page.Height, 48);
  const TRect shown = Bounds(page, [](const unsigned char* p) { return p[0] < 250; });
  EXPECT_GT(shown.Width * shown.Height, 0) << "the page rendered blank";
}

}  // namespace
}  // namespace clitest
