// SPDX-License-Identifier: MIT
// Reads a produced document back from disk and checks its structure.
#include "testsupport/document_check.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <utility>

namespace testsupport {
namespace {

// A file open for reading, closed when the object goes away. (Standard
// streams, so that the check is the same on every system.)
class TReadOnlyFile {
 public:
  explicit TReadOnlyFile(const std::string& path) : in_(path, std::ios::binary) {}

  bool IsOpen() const { return in_.is_open(); }
  uint64_t Size() const {
    in_.clear();
    in_.seekg(0, std::ios::end);
    const std::streamoff end = in_.tellg();
    return end < 0 ? 0 : static_cast<uint64_t>(end);
  }
  // Up to count bytes at offset; fewer only at the end of the file.
  std::string ReadAt(uint64_t offset, size_t count) const {
    std::string bytes(count, '\0');
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(in_.gcount() > 0 ? static_cast<size_t>(in_.gcount()) : 0);
    return bytes;
  }

 private:
  mutable std::ifstream in_;
};

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A decimal number that fills text from start to end exactly.
bool ParseNumber(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Compares count bytes of the document at offset with the whole input file.
std::string CompareEmbedded(const TReadOnlyFile& pdf, uint64_t offset, const std::string& path) {
  TReadOnlyFile input(path);
  if (!input.IsOpen()) return "cannot open input " + path;
  constexpr size_t kPiece = 1 << 20;
  const uint64_t size = input.Size();
  for (uint64_t done = 0; done < size; done += kPiece) {
    size_t count = static_cast<size_t>(std::min<uint64_t>(kPiece, size - done));
    if (pdf.ReadAt(offset + done, count) != input.ReadAt(done, count)) {
      return "embedded bytes of " + path + " differ near offset " + std::to_string(done);
    }
  }
  return {};
}

}  // namespace

std::string CheckDocument(const std::string& pdfPath, const std::vector<TExpectedImage>& images) {
  TReadOnlyFile pdf(pdfPath);
  if (!pdf.IsOpen()) return "cannot open " + pdfPath;
  const uint64_t fileSize = pdf.Size();
  const uint64_t n = images.size();
  // The distinct profiles in order of first use, and each image's object for its profile.
  std::vector<const TExpectedImage*> profiles;
  std::vector<uint64_t> profileObject(n, 0);
  for (uint64_t i = 0; i < n; ++i) {
    const TExpectedImage& image = images[static_cast<size_t>(i)];
    if (image.Profile.empty()) continue;
    auto known = std::find_if(profiles.begin(), profiles.end(),
                              [&](const TExpectedImage* p) { return p->Profile == image.Profile; });
    if (known == profiles.end()) known = profiles.insert(profiles.end(), &image);
    profileObject[i] = 3 * n + 3 + static_cast<uint64_t>(known - profiles.begin());
  }
  const uint64_t objectCount = 3 * n + 2 + profiles.size();

  if (pdf.ReadAt(0, 9) != (profiles.empty() ? "%PDF-1.2\n" : "%PDF-1.3\n")) return "no header line";

  // The trailer: the last bytes name where the cross-reference section starts.
  const uint64_t tailSize = std::min<uint64_t>(fileSize, 64);
  const std::string tail = pdf.ReadAt(fileSize - tailSize, static_cast<size_t>(tailSize));
  const size_t startxref = tail.rfind("startxref\n");
  const std::string eof = "\n%%EOF";
  if (startxref == std::string::npos || tail.size() < eof.size() ||
      tail.compare(tail.size() - eof.size(), eof.size(), eof) != 0) {
    return "no startxref / %%EOF at the end";
  }
  uint64_t xref = 0;
  const size_t numberStart = startxref + 10;
  if (!ParseNumber(std::string_view(tail).substr(numberStart, tail.size() - eof.size() - numberStart), xref) ||
      xref >= fileSize) {
    return "startxref does not hold an offset inside the file";
  }

  // The cross-reference section, then the trailer closing the file exactly.
  const std::string head = "xref\n0 " + std::to_string(objectCount + 1) + "\n0000000000 65535 f \n";
  const std::string trailer = "trailer\n<<\n/Size " + std::to_string(objectCount + 1) +
                              "\n/Root 1 0 R\n>>\nstartxref\n" + std::to_string(xref) + eof;
  const uint64_t tableSize = head.size() + 20 * objectCount;
  if (xref + tableSize + trailer.size() != fileSize) return "the file does not end after the trailer";
  const std::string table = pdf.ReadAt(xref, static_cast<size_t>(tableSize));
  if (!StartsWith(table, head)) return "the cross-reference section does not start at startxref";
  if (pdf.ReadAt(xref + tableSize, trailer.size()) != trailer) return "trailer differs";

  std::vector<uint64_t> offsets;
  for (uint64_t k = 0; k < objectCount; ++k) {
    const std::string entry = table.substr(static_cast<size_t>(head.size() + 20 * k), 20);
    uint64_t offset = 0;
    if (!ParseNumber(std::string_view(entry).substr(0, 10), offset) || entry.substr(10) != " 00000 n \n") {
      return "malformed entry " + std::to_string(k + 1);
    }
    const std::string objectLine = std::to_string(k + 1) + " 0 obj\n";
    if ((k > 0 && offset <= offsets.back()) || offset >= xref || pdf.ReadAt(offset, objectLine.size()) != objectLine) {
      return "entry " + std::to_string(k + 1) + " does not point at its object";
    }
    offsets.push_back(offset);
  }

  for (uint64_t i = 0; i < n; ++i) {
    const TExpectedImage& image = images[static_cast<size_t>(i)];
    const std::string size = std::to_string(image.Width) + " " + std::to_string(image.Height);
    const std::string page = pdf.ReadAt(offsets[2 + i], 512);
    if (page.find("/MediaBox [ 0 0 " + size + " ]\n") == std::string::npos) {
      return "page " + std::to_string(i + 1) + " has the wrong size";
    }

    // The image object: its dictionary, then the file itself, then its end,
    // which must be followed directly by the next object.
    TReadOnlyFile input(image.Path);
    const uint64_t inputSize = input.Size();
    const uint64_t start = offsets[n + 2 + i];
    const std::string dictionary = pdf.ReadAt(start, 512);
    const std::string colorSpace =
        (profileObject[i] != 0 ? "/ColorSpace [/ICCBased " + std::to_string(profileObject[i]) + " 0 R]\n"
                               : std::string(image.IsCmyk ? "/ColorSpace /DeviceCMYK\n" : "/ColorSpace /DeviceRGB\n")) +
        (image.IsCmyk ? "/Decode[1 0 1 0 1 0 1 0]\n" : "");
    const std::string ending = colorSpace + "/Length " + std::to_string(inputSize) + " >>\nstream\n";
    const size_t dataAt = dictionary.find(ending);
    if (dictionary.find("/Width " + std::to_string(image.Width) + "\n/Height " + std::to_string(image.Height) + "\n") ==
            std::string::npos ||
        dataAt == std::string::npos) {
      return "image object " + std::to_string(n + 3 + i) + " has the wrong dictionary";
    }
    const uint64_t data = start + dataAt + ending.size();
    if (std::string problem = CompareEmbedded(pdf, data, image.Path); !problem.empty()) return problem;
    const std::string close = "endstream\nendobj\n";
    if (pdf.ReadAt(data + inputSize, close.size()) != close || data + inputSize + close.size() != offsets[n + 3 + i]) {
      return "image object " + std::to_string(n + 3 + i) + " does not end after its data";
    }
  }
  // Each profile object: its dictionary, the profile's bytes, its end, and
  // then the next object or the cross-reference section.
  for (size_t k = 0; k < profiles.size(); ++k) {
    const TExpectedImage& image = *profiles[k];
    const uint64_t number = 3 * n + 3 + k;
    const std::string object = std::to_string(number) + " 0 obj\n<<\n/N " +
                               (image.IsCmyk ? "4\n/Alternate /DeviceCMYK" : "3\n/Alternate /DeviceRGB") +
                               "\n/Length " + std::to_string(image.Profile.size()) + " >>\nstream\n" + image.Profile +
                               "endstream\nendobj\n";
    const uint64_t start = offsets[static_cast<size_t>(number - 1)];
    const uint64_t next = k + 1 < profiles.size() ? offsets[static_cast<size_t>(number)] : xref;
    if (next - start != object.size() || pdf.ReadAt(start, object.size()) != object) {
      return "profile object " + std::to_string(number) + " differs";
    }
  }
  return {};
}

}  // namespace testsupport
