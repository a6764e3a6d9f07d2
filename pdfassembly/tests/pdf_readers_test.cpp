// SPDX-License-Identifier: MIT
// Documents checked by real PDF readers: qpdf finds no fault, pdfimages gets
// every JPEG back byte for byte, pdftoppm renders each page at the image's size
// and shows photos with an EXIF orientation upright and photos with a colour
// profile in their own colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <sstream>

#include "conversion_fixtures.h"
#include "pdfassembly/convert.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/posix/shell.h"
#include "testsupport/temp_folder.h"
#include "testsupport/test_data.h"

namespace {

using namespace testsupport;
using pdfassemblytest::Outcome;
using namespace pdfassembly;
namespace fs = std::filesystem;

struct TPage {
  std::string Path;
  int Width;
  int Height;
};

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& path) {
  const std::string png = ReadFile(path);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return {be32(16), be32(20)};
}

// Runs pdfimages -all on pdf into dir/images/img-NNN.* and pdftoppm at 72 dpi
// into dir/pages/page-N.<format> (png, or ppm when format is empty).
void ExtractAndRender(const TTempDir& dir, const std::string& pdf, const std::string& format) {
  fs::create_directory(dir / "images");
  TCommandResult extracted = RunCommand("pdfimages -all " + Quoted(pdf) + " " + Quoted(dir / "images/img"));
  ASSERT_EQ(extracted.ExitCode, 0) << extracted.Output;
  fs::create_directory(dir / "pages");
  TCommandResult rendered = RunCommand("pdftoppm -r 72 " + (format.empty() ? "" : "-" + format + " ") + Quoted(pdf) +
                                       " " + Quoted(dir / "pages/page"));
  ASSERT_EQ(rendered.ExitCode, 0) << rendered.Output;
}

TEST(PdfReaders, DocumentOfRealJpegsReadsBackExactly) {
  TTempDir dir;
  const std::vector<TPage> pages = {
      {MakeRealJpeg(dir, "baseline.jpg", 64, 48), 64, 48},
      {MakeRealJpeg(dir, "progressive.jpg", 81, 50, "-progressive"), 81, 50},
      {TestData("baseline-420.jpg"), 227, 149},
      {TestData("progressive-comment.jpg"), 115, 48},
      {TestData("cmyk-adobe.jpg"), 115, 48},
      {MakeRealJpeg(dir, "baseline.jpg", 64, 48), 64, 48},  // the same picture twice
  };
  std::vector<std::string> paths;
  for (const TPage& page : pages) paths.push_back(page.Path);
  const std::string pdf = dir / "document.pdf";
  ASSERT_EQ(ConvertJpegsToPdf(paths, pdf), crSuccess);

  ExpectReadersAccept(pdf, 6);

  ASSERT_NO_FATAL_FAILURE(ExtractAndRender(dir, pdf, "png"));

  for (size_t i = 0; i < pages.size(); ++i) {
    char image[48], page[48];
    std::snprintf(image, sizeof image, "images/img-%03zu.jpg", i);
    std::snprintf(page, sizeof page, "pages/page-%zu.png", i + 1);
    ASSERT_TRUE(fs::exists(dir / image)) << image;
    EXPECT_TRUE(ReadFile(dir / image) == ReadFile(pages[i].Path)) << "page " << i + 1;
    ASSERT_TRUE(fs::exists(dir / page)) << page;
    EXPECT_EQ(PngSize(dir / page), std::make_pair(pages[i].Width, pages[i].Height)) << page;
  }
}

// The pixels of a binary PPM file, as djpeg and pdftoppm write them.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::string Rgb;
  int At(int x, int y, int channel) const {
    return static_cast<unsigned char>(Rgb[(static_cast<size_t>(y) * Width + x) * 3 + channel]);
  }
};

TPixels ReadPpm(const std::string& path) {
  std::istringstream in(ReadFile(path));
  std::string magic;
  int maxValue = 0;
  TPixels pixels;
  in >> magic >> pixels.Width >> pixels.Height >> maxValue;
  in.get();  // the single blank after the header
  EXPECT_EQ(magic, "P6") << path;
  EXPECT_EQ(maxValue, 255) << path;
  pixels.Rgb.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(pixels.Rgb.size(), static_cast<size_t>(pixels.Width) * pixels.Height * 3) << path;
  return pixels;
}

// Where the pixel shown at (x, y) lies in the stored picture of width w and
// height h, for each EXIF orientation: the turn a viewer makes to show it upright.
std::pair<int, int> StoredPixel(int orientation, int x, int y, int w, int h) {
  switch (orientation) {
    case 2: return {w - 1 - x, y};          // mirrored left to right
    case 3: return {w - 1 - x, h - 1 - y};  // turned half way round
    case 4: return {x, h - 1 - y};          // mirrored top to bottom
    case 5: return {y, x};                  // mirrored along the main diagonal
    case 6: return {y, h - 1 - x};          // turned a quarter clockwise
    case 7: return {w - 1 - y, h - 1 - x};  // mirrored along the other diagonal
    case 8: return {w - 1 - y, x};          // turned a quarter anticlockwise
    default: return {x, y};
  }
}

// Photos tagged by exiftool with each orientation become pages that show them
// as a viewer does; the JPEG files themselves are embedded unchanged.
TEST(PdfReaders, PhotosWithEveryExifOrientationAreShownUpright) {
  TTempDir dir;
  const int w = 64, h = 48;  // not square, so a quarter turn shows in the page size
  const std::string photo = MakeRealJpeg(dir, "photo.jpg", w, h);
  TCommandResult decoded = RunCommand("djpeg -ppm -outfile " + Quoted(dir / "stored.ppm") + " " + Quoted(photo));
  ASSERT_EQ(decoded.ExitCode, 0) << decoded.Output;
  const TPixels stored = ReadPpm(dir / "stored.ppm");

  std::vector<std::string> paths;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    paths.push_back(dir / ("turned-" + std::to_string(orientation) + ".jpg"));
    TCommandResult tagged = RunCommand("exiftool -q -n -Orientation=" + std::to_string(orientation) + " -o " +
                                       Quoted(paths.back()) + " " + Quoted(photo));
    ASSERT_EQ(tagged.ExitCode, 0) << tagged.Output;
  }
  const std::string pdf = dir / "photos.pdf";
  ASSERT_EQ(ConvertJpegsToPdf(paths, pdf), crSuccess);
  ExpectReadersAccept(pdf, 8);

  ASSERT_NO_FATAL_FAILURE(ExtractAndRender(dir, pdf, ""));

  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    char image[32], page[32];
    std::snprintf(image, sizeof image, "images/img-%03d.jpg", orientation - 1);
    std::snprintf(page, sizeof page, "pages/page-%d.ppm", orientation);
    EXPECT_TRUE(ReadFile(dir / image) == ReadFile(paths[static_cast<size_t>(orientation - 1)]));

    const TPixels shown = ReadPpm(dir / page);
    const bool quarterTurn = orientation >= 5;
    ASSERT_EQ(shown.Width, quarterTurn ? h : w);
    ASSERT_EQ(shown.Height, quarterTurn ? w : h);
    // Both decoders agree closely; a wrong turn or mirror moves the gradient
    // by far more than this.
    long total = 0;
    int worst = 0;
    for (int y = 0; y < shown.Height; ++y) {
      for (int x = 0; x < shown.Width; ++x) {
        const auto [sx, sy] = StoredPixel(orientation, x, y, w, h);
        for (int c = 0; c < 3; ++c) {
          const int difference = std::abs(shown.At(x, y, c) - stored.At(sx, sy, c));
          total += difference;
          worst = std::max(worst, difference);
        }
      }
    }
    EXPECT_LE(total / (w * h * 3), 3) << "mean difference";
    EXPECT_LE(worst, 24) << "largest difference";
  }
}

// ---- Colour profiles: a photo converted into a profile (so its stored values
// change) shows on the page in the colours it had.

// A profile that Ghostscript installs, or an empty text when it is not there.
std::string GhostscriptProfile(const std::string& name) {
  const fs::path root = "/usr/share/ghostscript";
  std::error_code error;
  for (const auto& version : fs::directory_iterator(root, error)) {
    const fs::path profile = version.path() / "iccprofiles" / name;
    if (fs::exists(profile)) return profile.string();
  }
  return {};
}

// The colour at the middle of a PPM's left and right halves.
std::pair<std::array<int, 3>, std::array<int, 3>> HalfColours(const TPixels& pixels) {
  std::array<int, 3> left{}, right{};
  for (int k = 0; k < 3; ++k) {
    left[static_cast<size_t>(k)] = pixels.At(pixels.Width / 4, pixels.Height / 2, k);
    right[static_cast<size_t>(k)] = pixels.At(3 * pixels.Width / 4, pixels.Height / 2, k);
  }
  return {left, right};
}

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  int most = 0;
  for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(a[k] - b[k]));
  return most;
}

std::string Text(const std::array<int, 3>& c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class ProfileColours : public ::testing::TestWithParam<const char*> {};

TEST_P(ProfileColours, PageShowsThePhotosOwnColours) {
  const std::string srgb = GhostscriptProfile("srgb.icc");
  const std::string profile = GhostscriptProfile(GetParam());
  if (srgb.empty() || profile.empty()) GTEST_SKIP() << "Ghostscript's " << GetParam() << " is not installed";
  if (RunCommand("convert -version").ExitCode != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
  TTempDir dir;
  // Red on the left, green on the right: colours that every one of these
  // profiles stores with other values than sRGB does.
  std::string ppm = "P6\n32 16\n255\n";
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) ppm += x < 16 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\xC0\x00", 3);
  WriteFile(dir / "colours.ppm", ppm);
  const std::string photo = dir / "photo.jpg";
  const std::string stripped = dir / "stripped.jpg";
  TCommandResult made = RunCommand("convert " + Quoted(dir / "colours.ppm") + " -profile " + Quoted(srgb) +
                                   " -profile " + Quoted(profile) + " -quality 100 " + Quoted(photo));
  ASSERT_EQ(made.ExitCode, 0) << made.Output;
  // What the photo's colours are in sRGB, as a colour-managed viewer shows
  // them (relative colorimetric, with black point compensation, as pdftoppm).
  made = RunCommand("convert " + Quoted(photo) + " -intent Relative -black-point-compensation -profile " +
                    Quoted(srgb) + " " + Quoted(dir / "viewed.ppm"));
  ASSERT_EQ(made.ExitCode, 0) << made.Output;
  // The same photo without its profile, as documents held it before.
  made = RunCommand("convert " + Quoted(photo) + " +profile '*' " + Quoted(stripped));
  ASSERT_EQ(made.ExitCode, 0) << made.Output;
  const auto viewed = HalfColours(ReadPpm(dir / "viewed.ppm"));

  for (const bool withProfile : {true, false}) {
    SCOPED_TRACE(withProfile ? "with its profile" : "profile stripped");
    const std::string pdf = dir / "out.pdf";
    ASSERT_EQ(ConvertJpegsToPdf({withProfile ? photo : stripped}, pdf), crSuccess);
    ExpectReadersAccept(pdf, 1, withProfile ? "1.3" : "1.2");
    TCommandResult rendered = RunCommand("pdftoppm -r 72 " + Quoted(pdf) + " " + Quoted(dir / "page"));
    ASSERT_EQ(rendered.ExitCode, 0) << rendered.Output;
    const auto shown = HalfColours(ReadPpm(dir / "page-1.ppm"));
    // The page's colours are the viewed ones within the rounding of two
    // colour conversions; without the profile they are plainly off.
    const int off = std::max(Distance(shown.first, viewed.first), Distance(shown.second, viewed.second));
    const std::string seen = Text(shown.first) + " and " + Text(shown.second) + " where " + Text(viewed.first) +
                             " and " + Text(viewed.second) + " are viewed";
    if (withProfile) {
      EXPECT_LE(off, 8) << seen;
    } else {
      EXPECT_GE(off, 15) << seen;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ghostscript, ProfileColours, ::testing::Values("a98.icc", "rommrgb.icc", "default_cmyk.icc"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// The first page of pdf at 72 dpi, drawn by pdftoppm and by MuPDF, neither of
// which may complain.
std::vector<TPixels> DrawnByBothReaders(const std::string& pdf, const TTempDir& dir) {
  EXPECT_EQ(DrawingComplaints(pdf, dir.Path().string(), 72), "");
  return {ReadPpm(dir / "poppler-1.ppm"), ReadPpm(dir / "mupdf.ppm")};
}

// A JPEG without its marker segments before the frame header of the given
// marker (APP0 for JFIF, APP14 for Adobe's).
std::string WithoutSegment(const std::string& jpeg, uint16_t marker) {
  std::string kept = jpeg.substr(0, 2);
  size_t at = 2;
  for (;;) {
    const uint16_t found =
        static_cast<uint16_t>(static_cast<unsigned char>(jpeg[at]) << 8 | static_cast<unsigned char>(jpeg[at + 1]));
    if (found == 0xFFC0 || found == 0xFFC2) break;
    const size_t length = static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]);
    if (found != marker) kept += jpeg.substr(at, 2 + length);
    at += 2 + length;
  }
  return kept + jpeg.substr(at);
}

// A JPEG coded as RGB, its components named 'R', 'G' and 'B', needs telling
// readers not to turn it from YCbCr unless a JFIF segment (YCbCr) or an Adobe
// one (which says the transform) does: pure red then shows red in both
// readers, and only such images' dictionaries carry /DecodeParms.
TEST(PdfReaders, RgbCodedJpegShowsItsColours) {
  TTempDir dir;
  std::string ppm = "P6\n16 16\n255\n";
  for (int k = 0; k < 256; ++k) ppm += std::string("\xFF\x00\x00", 3);
  WriteFile(dir / "red.ppm", ppm);
  for (const auto& [name, options] : {std::pair{"rgb.jpg", "-rgb"}, std::pair{"ycc.jpg", ""}}) {
    const TCommandResult made = RunCommand(std::string("cjpeg -quality 100 ") + options + " -outfile " +
                                           Quoted(dir / name) + " " + Quoted(dir / "red.ppm"));
    ASSERT_EQ(made.ExitCode, 0) << made.Output;
  }
  // cjpeg marks its RGB files with an Adobe segment.
  const std::string adobe = ReadFile(dir / "rgb.jpg");
  ASSERT_NE(adobe.find("Adobe"), std::string::npos);
  const std::string bare = WithoutSegment(adobe, 0xFFEE);
  const std::string jfif = AfterStartOfImage(bare, JfifSegment(0, 1, 1));
  WriteFile(dir / "bare.jpg", bare);
  WriteFile(dir / "jfif.jpg", jfif);
  struct TCase {
    const char* Name;
    bool TransformOff;  // the dictionary says /ColorTransform 0
    bool ColoursKnown;  // the readers must show the photo's red (else they may guess)
  };
  for (const TCase& c : {TCase{"bare.jpg", true, true}, TCase{"rgb.jpg", false, true}, TCase{"ycc.jpg", false, true},
                         // The JFIF segment says YCbCr, whatever the ids say.
                         TCase{"jfif.jpg", false, false}}) {
    SCOPED_TRACE(c.Name);
    const std::string pdf = dir / "out.pdf";
    ASSERT_EQ(ConvertJpegsToPdf({dir / c.Name}, pdf), crSuccess);
    ExpectReadersAccept(pdf, 1);
    const std::string document = ReadFile(pdf);
    EXPECT_EQ(document.find("/DecodeParms [<< /ColorTransform 0 >>]\n/ColorSpace /DeviceRGB\n") != std::string::npos,
              c.TransformOff);
    if (!c.TransformOff) {
      // Byte for byte the document of old: the image dictionary has no more lines.
      EXPECT_EQ(document.find("/DecodeParms"), std::string::npos);
    }
    for (const TPixels& page : DrawnByBothReaders(pdf, dir)) {
      if (!c.ColoursKnown) continue;
      EXPECT_TRUE(page.At(8, 8, 0) >= 245 && page.At(8, 8, 1) <= 10 && page.At(8, 8, 2) <= 10)
          << page.At(8, 8, 0) << "," << page.At(8, 8, 1) << "," << page.At(8, 8, 2);
    }
  }
}

// A profile readers would refuse is left out, as if the photo had none, and the
// report says why; the readers then draw the page without complaint.
TEST(PdfReaders, StructurallyInvalidProfilesLeftOut) {
  TTempDir dir;
  const std::string plain = ReadFile(MakeRealJpeg(dir, "plain.jpg", 32, 24));
  const std::string rgb = IccProfile("RGB ", 300);
  auto with = [](std::string profile, size_t at, const std::string& field) {
    return profile.replace(at, field.size(), field);
  };
  struct TCase {
    const char* Name;
    std::string Profile;
    const char* Reason;
  };
  const TCase cases[] = {
      {"DeviceLink", with(rgb, 12, "link"), "device class 'link'"},
      {"TagCountOfAllOnes", with(rgb, 128, "\xFF\xFF\xFF\xFF"), "tag table of 4294967295 tags"},
      {"TagOutside", with(rgb, 128, std::string("\0\0\0\x01rXYZ\0\0\x01\0\0\0\0\x64", 16)), "tag 'rXYZ'"},
      {"JunkBody", with(std::string(300, 'j'), 0, rgb.substr(0, 20)), "'acsp'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string photo = plain;
    WriteFile(dir / "photo.jpg", photo.insert(2, IccSegments(c.Profile)));
    const TConvertReport report = ConvertJpegsToPdfReporting({dir / "photo.jpg"}, dir / "out.pdf");
    ASSERT_EQ(report.Result, crSuccess) << Outcome(report);
    ASSERT_EQ(report.Notes.size(), 1u);
    EXPECT_TRUE(report.Notes[0].Reason.starts_with("colour profile left out: ")) << report.Notes[0].Reason;
    EXPECT_NE(report.Notes[0].Reason.find(c.Reason), std::string::npos) << report.Notes[0].Reason;
    // As for a photo without a profile: version 1.2, device colour.
    const std::string document = ReadFile(dir / "out.pdf");
    EXPECT_EQ(document.find("/ICCBased"), std::string::npos);
    EXPECT_NE(document.find("/ColorSpace /DeviceRGB\n"), std::string::npos);
    ExpectReadersAccept(dir / "out.pdf", 1);
    EXPECT_EQ(DrawingComplaints(dir / "out.pdf", dir.Path().string(), 72), "");
  }
}

}  // namespace
