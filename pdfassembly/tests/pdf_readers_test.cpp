// Documents checked by real PDF readers: qpdf finds no fault, pdfimages gets
// every JPEG back byte for byte, pdftoppm renders each page at the image's size.
#include <gtest/gtest.h>


#include "pdfassembly/convert.h"
#include "test_support.h"

namespace {

using namespace testsupport;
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

  fs::create_directory(dir / "images");
  TCommandResult extracted =
      RunCommand("pdfimages -all " + Quoted(pdf) + " " + Quoted(dir / "images/img"));
  ASSERT_EQ(extracted.ExitCode, 0) << extracted.Output;
  fs::create_directory(dir / "pages");
  TCommandResult rendered =
      RunCommand("pdftoppm -r 72 -png " + Quoted(pdf) + " " + Quoted(dir / "pages/page"));
  ASSERT_EQ(rendered.ExitCode, 0) << rendered.Output;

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

}  // namespace
