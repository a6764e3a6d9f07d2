// SPDX-License-Identifier: MIT
// The byte layout of the document. Every line ends with one line feed; numbers
// are plain decimals except the ten-digit offsets of the cross-reference table.
#include "pdf_layout.h"

#include "pdfassembly/orientation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pdfassembly {
namespace {

// The text of one object (or a piece of one), put together before it is written
// in one call. Every object's text is a few hundred bytes at most, kept in
// the object itself (no allocation per object: 6 % of the time of a run of
// small images); a longer one moves to a string. Texts that grow with the
// number of images go out in pieces.
class TText {
 public:
  TText() = default;
  TText(const TText&) = delete;
  TText& operator=(const TText&) = delete;
  TText& operator<<(std::string_view piece) {
    Append(piece.data(), piece.size());
    return *this;
  }
  // Integers in plain decimal.
  template <std::integral T>
  TText& operator<<(T value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    Append(digits, static_cast<size_t>(result.ptr - digits));
    return *this;
  }
  std::string_view View() const { return long_.empty() ? std::string_view(short_, size_) : std::string_view(long_); }

 private:
  void Append(const char* data, size_t count) {
    if (long_.empty() && count <= sizeof short_ - size_) {
      std::memcpy(short_ + size_, data, count);
      size_ += count;
      return;
    }
    if (long_.empty()) long_.assign(short_, size_);
    long_.append(data, count);
  }

  char short_[512];  // the first size_ bytes, while long_ is empty
  size_t size_ = 0;
  std::string long_;
};

// A length in points, written with at most four decimals and never with an
// exponent: "595.2756", "12.5", "640". Whole numbers come out as the plain
// integers of the default document.
struct TPoints {
  double Value;
};
TText& operator<<(TText& text, TPoints points) {
  // Placements keep every length far below this; anything past it (or not a
  // number at all) would not fit the integer it is rounded to.
  constexpr double kLargest = 1e14;
  const double value = std::isnan(points.Value) ? 0 : std::clamp(points.Value, -kLargest, kLargest);
  if (std::llround(value * 10000) < 0) text << "-";
  const unsigned long long magnitude = static_cast<unsigned long long>(std::llround(std::fabs(value) * 10000));
  text << magnitude / 10000;
  unsigned long long fraction = magnitude % 10000;
  if (fraction == 0) return text;
  char digits[6] = {'.', '0', '0', '0', '0', '\0'};
  for (int k = 4; k >= 1; --k, fraction /= 10) digits[k] = static_cast<char>('0' + fraction % 10);
  size_t length = 5;
  while (digits[length - 1] == '0') --length;
  return text << std::string_view(digits, length);
}

struct TObjectLine {
  int64_t ObjectNumber;
};
TText& operator<<(TText& text, TObjectLine line) { return text << line.ObjectNumber << " 0 obj\n"; }

// A cross-reference entry: the offset as exactly ten digits, zeros on the
// left, then the generation and the in-use mark; 20 bytes.
std::string_view XrefEntry(uint64_t offset, char (&entry)[21]) {
  std::copy_n("0000000000 00000 n \n", 21, entry);
  for (int k = 9; k >= 0 && offset > 0; --k, offset /= 10) entry[k] = static_cast<char>('0' + offset % 10);
  return {entry, 20};
}

}  // namespace

bool WriteText(TOutputStream& stream, std::string_view text) { return stream.Write(text); }

bool WriteHeader(TOutputStream& stream, bool embedsProfiles) {
  return WriteText(stream, embedsProfiles ? "%PDF-1.3\n" : "%PDF-1.2\n");
}

bool WriteCatalog(TOutputStream& stream, const TObjectNumbers& numbers) {
  TText text;
  text << TObjectLine{TObjectNumbers::kCatalog}
       << "<<\n"
          "/Type /Catalog\n"
          "/Pages "
       << TObjectNumbers::kPageTree
       << " 0 R\n"
          "/OpenAction ["
       << numbers.Page(0) << " 0 R /XYZ -32768 -32768 1 ]\n";
  if (numbers.HasOutline()) text << "/Outlines " << numbers.OutlineRoot() << " 0 R\n/PageMode /UseOutlines\n";
  text << ">>\n"
          "endobj\n";
  return WriteText(stream, text.View());
}

bool WritePageTree(TOutputStream& stream, const TObjectNumbers& numbers) {
  {
    TText text;
    text << TObjectLine{TObjectNumbers::kPageTree} << "<<\n/Type /Pages\n/Kids [ ";
    WriteText(stream, text.View());
  }
  for (int64_t i = 0; i < numbers.ImageCount; ++i) {
    TText kid;
    kid << numbers.Page(i) << " 0 R ";
    WriteText(stream, kid.View());
  }
  TText text;
  text << "]\n/Count " << numbers.ImageCount << "\n>>\nendobj\n";
  return WriteText(stream, text.View());
}

bool WritePageObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info) {
  return WritePageObject(stream, numbers, i, info, PixelFrame(info));
}

bool WritePageObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info,
                     const TPageFrame& frame) {
  const TPageTurn turn = PageTurn(info.Orientation);
  TText text;
  text << TObjectLine{numbers.Page(i)}
       << "<<\n"
          "/Type /Page\n"
          "/Parent "
       << TObjectNumbers::kPageTree
       << " 0 R\n"
          "/Resources\n"
          "<<\n"
          "/XObject << /Im0 "
       << numbers.Image(i)
       << " 0 R >>\n"
          "/ProcSet [ /PDF /ImageC ]\n"
          ">>\n"
          "/MediaBox [ 0 0 "
       << TPoints{frame.PageWidth} << " " << TPoints{frame.PageHeight} << " ]\n";
  if (turn.Rotate != 0) text << "/Rotate " << turn.Rotate << "\n";
  text << "/Contents " << numbers.Content(i)
       << " 0 R\n"
          ">>\n"
          "endobj\n";
  return WriteText(stream, text.View());
}

bool WriteImageObjectStart(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info,
                           uint64_t fileSize, int64_t profileObject) {
  TText colorSpace;
  if (profileObject != 0) {
    colorSpace << "/ColorSpace [/ICCBased " << profileObject << " 0 R]\n";
  } else {
    colorSpace << (info.IsCmyk   ? "/ColorSpace /DeviceCMYK\n"
                   : info.IsGrey ? "/ColorSpace /DeviceGray\n"
                                 : "/ColorSpace /DeviceRGB\n");
  }
  // CMYK JPEGs from common encoders store inverted values; the Decode array
  // turns them back.
  if (info.IsCmyk) colorSpace << "/Decode[1 0 1 0 1 0 1 0]\n";
  TText text;
  text << TObjectLine{numbers.Image(i)}
       << "<<\n"
          "/Type /XObject\n"
          "/Subtype /Image\n"
          "/Name /Im0\n"
          "/Width "
       << info.Width
       << "\n"
          "/Height "
       << info.Height
       << "\n"
          "/BitsPerComponent 8\n"
          "/Filter [/DCTDecode]\n";
  // Readers take three components for YCbCr unless told otherwise. The
  // parameters are an array, as the filters are: a lone dictionary beside a
  // filter array is ignored by some readers.
  if (info.IsRgbCoded) text << "/DecodeParms [<< /ColorTransform 0 >>]\n";
  text << colorSpace.View() << "/Length " << fileSize << " >>\n"
       << "stream\n";
  return WriteText(stream, text.View());
}

bool WriteImageObjectEnd(TOutputStream& stream) { return WriteText(stream, "endstream\nendobj\n"); }

bool WriteProfileObjectStart(TOutputStream& stream, int64_t objectNumber, int components, uint64_t profileSize) {
  TText text;
  text << TObjectLine{objectNumber} << "<<\n/N " << components << "\n/Alternate "
       << (components == 4 ? "/DeviceCMYK" : "/DeviceRGB") << "\n/Length " << profileSize << " >>\nstream\n";
  return WriteText(stream, text.View());
}

bool WriteProfileObjectEnd(TOutputStream& stream) { return WriteText(stream, "endstream\nendobj\n"); }

bool WriteContentObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info) {
  return WriteContentObject(stream, numbers, i, info, PixelFrame(info));
}

bool WriteContentObject(TOutputStream& stream, const TObjectNumbers& numbers, int64_t i, const TJpegInfo& info,
                        const TPageFrame& frame) {
  // Scale the unit square to the image's rectangle and paint the image into
  // it; a mirrored page flips it left to right within the same rectangle. The
  // content comes first because the dictionary before it gives its length.
  TText content;
  content << "q\n";
  if (frame.ClipToMargin) {
    content << TPoints{frame.Margin.Left} << " " << TPoints{frame.Margin.Bottom} << " "
            << TPoints{frame.PageWidth - frame.Margin.Across()} << " "
            << TPoints{frame.PageHeight - frame.Margin.Down()} << " re W n\n";
  }
  if (PageTurn(info.Orientation).Mirrored) {
    content << TPoints{-frame.ImageWidth} << " 0 0 " << TPoints{frame.ImageHeight} << " "
            << TPoints{frame.ImageX + frame.ImageWidth} << " " << TPoints{frame.ImageY} << " cm\n";
  } else {
    content << TPoints{frame.ImageWidth} << " 0 0 " << TPoints{frame.ImageHeight} << " " << TPoints{frame.ImageX} << " "
            << TPoints{frame.ImageY} << " cm\n";
  }
  content << "/Im0 Do\nQ\n";
  const std::string_view contentText = content.View();

  TText text;
  text << TObjectLine{numbers.Content(i)} << "<< /Length " << contentText.size() << " >>\nstream\n"
       << contentText << "endstream\nendobj\n";
  return WriteText(stream, text.View());
}

bool WriteXrefTable(TOutputStream& stream, const std::vector<uint64_t>& offsets, size_t count) {
  if (count > offsets.size() || std::any_of(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(count),
                                            [](uint64_t offset) { return offset > kLargestDocumentSize; })) {
    stream.Fail();
    return false;
  }
  TText text;
  text << "xref\n0 " << count + 1 << "\n0000000000 65535 f \n";
  WriteText(stream, text.View());
  char entry[21];
  for (size_t k = 0; k < count; ++k) WriteText(stream, XrefEntry(offsets[k], entry));
  return stream.Good();
}

bool WriteTrailer(TOutputStream& stream, const TObjectNumbers& numbers, uint64_t xrefOffset) {
  TText text;
  text << "trailer\n<<\n/Size " << numbers.XrefSize() << "\n/Root " << TObjectNumbers::kCatalog << " 0 R\n";
  if (numbers.HasInfo) text << "/Info " << numbers.Info() << " 0 R\n";
  text << ">>\nstartxref\n" << xrefOffset << "\n%%EOF";
  return WriteText(stream, text.View());
}

}  // namespace pdfassembly
