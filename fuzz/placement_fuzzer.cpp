// SPDX-License-Identifier: MIT
// Fuzzes the page placement: any pixel size, EXIF orientation, resolution the
// file states and placement options (fits, margins per side, turns). Every placement CheckPlacement takes
// gives pages of 1 to 14400 points a side and finite lengths throughout, and
// the page and content objects are written without undefined behaviour (the
// fuzz build runs under UBSan) and with the page's sides as placed; every
// number of the content is within kLargestContentNumber, or the photo is
// refused (only by a fit that lets it spill past the paper); the default
// page stays the image's pixel size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "pdf_layout.h"

namespace {

using namespace pdfassembly;

// The input read front to back; past its end every byte is 0.
class TFields {
 public:
  TFields(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : static_cast<uint8_t>(0); }
  uint16_t Word() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
  uint32_t Long() { return static_cast<uint32_t>(Word()) << 16 | Word(); }
  // Eight bytes: a double as it lies (NaN, infinities and all) when raw, else
  // a ratio of two 32-bit numbers, as EXIF states resolutions.
  double Number(bool raw) {
    if (raw) {
      uint64_t bits = static_cast<uint64_t>(Long()) << 32 | Long();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    const uint32_t numerator = Long(), denominator = Long();
    return denominator == 0 ? numerator : static_cast<double>(numerator) / denominator;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool Finite(const TPageFrame& frame) {
  for (double length :
       {frame.PageWidth, frame.PageHeight, frame.ImageX, frame.ImageY, frame.ImageWidth, frame.ImageHeight,
        frame.Margin.Top, frame.Margin.Right, frame.Margin.Bottom, frame.Margin.Left}) {
    if (!std::isfinite(length)) return false;
  }
  return true;
}

// Writes the page and content objects of the frame, as a document would.
std::string Written(const TJpegInfo& info, const TPageFrame& frame) {
  TMemoryStream stream;
  const TObjectNumbers numbers{1, 0, false};
  WritePageObject(stream, numbers, 0, info, frame);
  WriteContentObject(stream, numbers, 0, info, frame);
  return stream.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFields fields(data, size);
  TJpegInfo info;
  info.Width = fields.Word();
  info.Height = fields.Word();
  info.Orientation = fields.Word();
  const uint8_t kinds = fields.Byte();
  const uint8_t raw = fields.Byte();  // which numbers are taken as raw doubles
  TImageDensity density;
  density.AcrossDpi = fields.Number(raw & 1);
  density.DownDpi = fields.Number(raw & 2);
  TPagePlacement placement;
  placement.Turn = static_cast<TPaperTurn>(kinds % 3);
  placement.Fit = static_cast<TFit>(kinds / 3 % 5);
  placement.Resolution = static_cast<TResolution>(kinds / 15 % 3);
  const bool paper = kinds / 45 % 2 == 1;
  placement.IgnoreOrientation = kinds / 90 % 2 == 1;
  placement.Rotate = static_cast<int16_t>(fields.Word());
  const double paperWidth = fields.Number(raw & 4), paperHeight = fields.Number(raw & 8);
  if (paper) {
    placement.PaperWidth = paperWidth;
    placement.PaperHeight = paperHeight;
  }
  placement.Margin =
      TMargins(fields.Number(raw & 16), fields.Number(raw & 64), fields.Number(raw & 128), fields.Number(raw & 16));
  placement.DotsPerInch = fields.Number(raw & 32);

  // The default page: the pixel size, whatever it is.
  const TPageFrame pixels = PixelFrame(info);
  FUZZ_CHECK(pixels.PageWidth == info.Width && pixels.PageHeight == info.Height, "pixel page %gx%g", pixels.PageWidth,
             pixels.PageHeight);
  Written(info, pixels);

  if (!CheckPlacement(placement)) return 0;
  // The page turns as the options say, as a conversion turns it.
  info.Orientation = PlacedOrientation(placement, info.Orientation);
  const TPageFrame frame = PlaceImage(placement, info, density);
  FUZZ_CHECK(Finite(frame), "a length is not finite: page %g x %g, image %g %g %g %g", frame.PageWidth,
             frame.PageHeight, frame.ImageX, frame.ImageY, frame.ImageWidth, frame.ImageHeight);
  for (double side : {frame.PageWidth, frame.PageHeight}) {
    FUZZ_CHECK(side >= kSmallestPageSide && side <= kLargestPageSide, "page side %.17g", side);
  }
  // The sides as written, to four decimals, are still in range.
  const std::string written = Written(info, frame);
  const size_t box = written.find("/MediaBox [ 0 0 ");
  FUZZ_CHECK(box != std::string::npos, "no media box");
  double width = 0, height = 0;
  FUZZ_CHECK(std::sscanf(written.c_str() + box, "/MediaBox [ 0 0 %lf %lf ]", &width, &height) == 2,
             "media box unreadable");
  for (double side : {width, height}) {
    FUZZ_CHECK(side >= kSmallestPageSide && side <= kLargestPageSide, "written page side %.17g", side);
  }
  // Every number of the content, as written, is one every reader takes;
  // else the placement refuses the photo, as only a fit that spills may (or
  // any fit an image without area, which is not scaled; no JPEG file the
  // probe accepts has one).
  const bool refused = !CheckPlacedFrame(placement, frame);
  const bool spills = placement.HasPaper() && (placement.Fit == TFit::Fill || placement.Fit == TFit::Exact ||
                                               placement.Fit == TFit::Enlarge || info.Width == 0 || info.Height == 0);
  FUZZ_CHECK(!refused || spills, "refused a photo the fit keeps on the page: image %g x %g", frame.ImageWidth,
             frame.ImageHeight);
  const size_t start = written.find("\nstream\n"), end = written.find("endstream", start);
  FUZZ_CHECK(start != std::string::npos && end != std::string::npos, "no content stream");
  bool within = true;
  for (size_t at = start + 8; at < end;) {
    char* after = nullptr;
    const double number = std::strtod(written.c_str() + at, &after);
    const size_t next = written.find_first_of(" \n", at);
    if (after != written.c_str() + at && std::fabs(number) > kLargestContentNumber) within = false;
    at = next == std::string::npos ? end : next + 1;
  }
  FUZZ_CHECK(within || refused, "a content number past %g: image %g %g %g %g", kLargestContentNumber, frame.ImageX,
             frame.ImageY, frame.ImageWidth, frame.ImageHeight);
  return 0;
}
