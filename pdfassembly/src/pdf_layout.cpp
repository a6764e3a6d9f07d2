// The byte layout of the document. Every line ends with one line feed; numbers
// are plain decimals except the ten-digit offsets of the cross-reference table.
#include "pdfassembly/pdf_layout.h"

#include <string>

namespace pdfassembly {
namespace {

// Offsets in the cross-reference table have exactly ten digits.
constexpr uint64_t kLargestXrefOffset = 9'999'999'999;

std::string Number(int64_t value) { return std::to_string(value); }

std::string ObjectLine(int64_t objectNumber) { return Number(objectNumber) + " 0 obj\n"; }

// The offset as at least ten digits, zeros on the left.
std::string TenDigits(uint64_t value) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < 10 ? 10 - digits.size() : 0, '0') + digits;
}

}  // namespace

bool WriteText(TOutputStream& stream, std::string_view text) { return stream.Write(text); }

bool WriteHeader(TOutputStream& stream) { return WriteText(stream, "%PDF-1.2\n"); }

bool WriteCatalog(TOutputStream& stream) {
  return WriteText(stream, ObjectLine(1) +
                               "<<\n"
                               "/Type /Catalog\n"
                               "/Pages 2 0 R\n"
                               "/OpenAction [3 0 R /XYZ -32768 -32768 1 ]\n"
                               ">>\n"
                               "endobj\n");
}

bool WritePageTree(TOutputStream& stream, int64_t imageCount) {
  std::string kids = "/Kids [ ";
  for (int64_t i = 0; i < imageCount; ++i) kids += Number(3 + i) + " 0 R ";
  return WriteText(stream, ObjectLine(2) + "<<\n/Type /Pages\n" + kids + "]\n" +
                               "/Count " + Number(imageCount) + "\n>>\nendobj\n");
}

bool WritePageObject(TOutputStream& stream, int64_t imageCount, int64_t i, const TJpegInfo& info) {
  return WriteText(stream, ObjectLine(3 + i) +
                               "<<\n"
                               "/Type /Page\n"
                               "/Parent 2 0 R\n"
                               "/Resources\n"
                               "<<\n"
                               "/XObject << /Im0 " + Number(imageCount + 3 + i) + " 0 R >>\n"
                               "/ProcSet [ /PDF /ImageC ]\n"
                               ">>\n"
                               "/MediaBox [ 0 0 " + Number(info.Width) + " " + Number(info.Height) + " ]\n"
                               "/Contents " + Number(2 * imageCount + 3 + i) + " 0 R\n"
                               ">>\n"
                               "endobj\n");
}

bool WriteImageObjectStart(TOutputStream& stream, int64_t objectNumber, const TJpegInfo& info,
                           uint64_t fileSize) {
  // CMYK JPEGs from common encoders store inverted values; the Decode array
  // turns them back.
  const char* colorSpace = info.IsCmyk ? "/ColorSpace /DeviceCMYK\n/Decode[1 0 1 0 1 0 1 0]\n"
                                       : "/ColorSpace /DeviceRGB\n";
  return WriteText(stream, ObjectLine(objectNumber) +
                               "<<\n"
                               "/Type /XObject\n"
                               "/Subtype /Image\n"
                               "/Name /Im0\n"
                               "/Width " + Number(info.Width) + "\n"
                               "/Height " + Number(info.Height) + "\n"
                               "/BitsPerComponent 8\n"
                               "/Filter [/DCTDecode]\n" +
                               colorSpace +
                               "/Length " + std::to_string(fileSize) + " >>\n"
                               "stream\n");
}

bool WriteImageObjectEnd(TOutputStream& stream) { return WriteText(stream, "endstream\nendobj\n"); }

bool WriteContentObject(TOutputStream& stream, int64_t objectNumber, int32_t width, int32_t height) {
  // Scale the unit square to the page and paint the image into it.
  std::string content = "q\n" + Number(width) + " 0 0 " + Number(height) + " 0 0 cm\n/Im0 Do\nQ\n";
  return WriteText(stream, ObjectLine(objectNumber) + "<< /Length " +
                               Number(static_cast<int64_t>(content.size())) + " >>\nstream\n" +
                               content + "endstream\nendobj\n");
}

bool WriteXrefTable(TOutputStream& stream, const std::vector<uint64_t>& offsets, size_t count) {
  if (count > offsets.size()) {
    stream.Fail();
    return false;
  }
  std::string table = "xref\n0 " + std::to_string(count + 1) + "\n0000000000 65535 f \n";
  table.reserve(table.size() + 20 * count);
  for (size_t k = 0; k < count; ++k) {
    if (offsets[k] > kLargestXrefOffset) {
      stream.Fail();
      return false;
    }
    table += TenDigits(offsets[k]) + " 00000 n \n";
  }
  return WriteText(stream, table);
}

bool WriteTrailer(TOutputStream& stream, int64_t objectCount, uint64_t xrefOffset) {
  return WriteText(stream, "trailer\n<<\n/Size " + Number(objectCount) +
                               "\n/Root 1 0 R\n>>\nstartxref\n" + std::to_string(xrefOffset) +
                               "\n%%EOF");
}

}  // namespace pdfassembly
