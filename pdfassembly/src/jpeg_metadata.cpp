// SPDX-License-Identifier: MIT
// Resolution and date taken from a JPEG file's APP0 (JFIF) and APP1 (EXIF)
// segments. A small walk of its own over the segments before the frame header:
// it is asked only for options that need it, so the header check every run
// makes stays as it is.
#include "pdfassembly/jpeg_metadata.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "input_file.h"
#include "jpeg_metadata_file.h"

namespace pdfassembly {
namespace {

constexpr double kCentimetresPerInch = 2.54;
// Metadata lies near the start; a walk that goes further is not worth reading on.
constexpr uint64_t kWalkLimit = 1024 * 1024;

// The data of the file's first JFIF APP0 and EXIF APP1 segments.
struct TMetadataSegments {
  std::string Jfif;  // after "JFIF\0"
  std::string Exif;  // the TIFF structure after "Exif\0\0"
};

uint16_t BigEndianWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool IsFrameOrScan(uint16_t marker) {
  const bool frame = marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
  return frame || marker == 0xFFDA || marker == 0xFFD9;
}

// Walks the segments from the start-of-image marker to the first frame header.
TMetadataSegments ReadMetadataSegments(const TInputFile* file) {
  TMetadataSegments found;
  if (file == nullptr) return found;
  uint8_t head[4];
  if (ReadFully(file->Descriptor(), head, 2, 0) != 2 || BigEndianWord(head) != 0xFFD8) return found;
  for (uint64_t position = 2; position < kWalkLimit;) {
    if (ReadFully(file->Descriptor(), head, 4, position) != 4) break;
    const uint16_t marker = BigEndianWord(head);
    const uint16_t length = BigEndianWord(head + 2);
    if (IsFrameOrScan(marker) || (marker >> 8) != 0xFF || length < 2) break;
    std::string* slot = nullptr;
    std::string_view signature;
    if (marker == 0xFFE0 && found.Jfif.empty()) slot = &found.Jfif, signature = {"JFIF\0", 5};
    if (marker == 0xFFE1 && found.Exif.empty()) slot = &found.Exif, signature = {"Exif\0\0", 6};
    if (slot != nullptr) {
      std::string data(length - 2u, '\0');
      if (ReadFully(file->Descriptor(), data.data(), data.size(), position + 4) == static_cast<ssize_t>(data.size()) &&
          data.starts_with(signature)) {
        *slot = data.substr(signature.size());
      }
    }
    position += 2 + length;
  }
  return found;
}

// The TIFF structure of an EXIF segment: directories of 12-byte entries, with
// every value read only when it lies wholly inside the data.
class TTiff {
 public:
  explicit TTiff(std::string_view data) : data_(data) {
    bigEndian_ = data.starts_with("MM");
    valid_ = data.size() >= 8 && (bigEndian_ || data.starts_with("II"));
  }
  bool Valid() const { return valid_; }
  std::optional<uint32_t> Word(uint64_t at) const { return Unsigned(at, 2); }
  std::optional<uint32_t> Long(uint64_t at) const { return Unsigned(at, 4); }
  uint32_t FirstDirectory() const { return Long(4).value_or(0); }

  // The position of the value of the entry with tag in the directory at
  // offset, or nothing; type and count are checked.
  std::optional<uint64_t> Entry(uint32_t directory, uint16_t tag, uint16_t type, uint32_t count) const {
    const std::optional<uint32_t> entries = Word(directory);
    for (uint32_t k = 0; entries && k < *entries; ++k) {
      const uint64_t entry = directory + 2 + uint64_t{k} * 12;
      if (Word(entry) != tag) continue;
      if (Word(entry + 2) != type || Long(entry + 4) != count) return std::nullopt;
      const uint64_t bytes = uint64_t{count} * (type == kRational ? 8 : type == kShort ? 2 : 1);
      if (bytes <= 4) return entry + 8;
      return Long(entry + 8);
    }
    return std::nullopt;
  }
  std::optional<double> Rational(uint64_t at) const {
    const std::optional<uint32_t> numerator = Long(at), denominator = Long(at + 4);
    if (!numerator || !denominator || *denominator == 0) return std::nullopt;
    return static_cast<double>(*numerator) / *denominator;
  }
  std::string_view Text(uint64_t at, size_t size) const {
    return at <= data_.size() && size <= data_.size() - at ? data_.substr(at, size) : std::string_view{};
  }

  static constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4, kRational = 5;

 private:
  std::optional<uint32_t> Unsigned(uint64_t at, size_t size) const {
    if (at > data_.size() || size > data_.size() - at) return std::nullopt;
    uint32_t value = 0;
    for (size_t k = 0; k < size; ++k) {
      const auto byte = static_cast<uint8_t>(data_[at + (bigEndian_ ? k : size - 1 - k)]);
      value = value << 8 | byte;
    }
    return value;
  }

  std::string_view data_;
  bool bigEndian_ = false;
  bool valid_ = false;
};

// JFIF: units (1 inch, 2 centimetre, 0 only an aspect ratio), then the
// densities across and down, after the two version bytes. Nothing when it
// states no resolution.
std::optional<TImageDensity> JfifDensity(std::string_view jfif) {
  if (jfif.size() < 7) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uint8_t*>(jfif.data());
  if (bytes[2] != 1 && bytes[2] != 2) return std::nullopt;
  const double perUnit = bytes[2] == 1 ? 1 : kCentimetresPerInch;
  return TImageDensity{BigEndianWord(bytes + 3) * perUnit, BigEndianWord(bytes + 5) * perUnit};
}

// EXIF: XResolution and YResolution in the unit of ResolutionUnit (inches
// when it is missing). Nothing when it states no resolution.
std::optional<TImageDensity> ExifDensity(std::string_view exif) {
  const TTiff tiff(exif);
  if (!tiff.Valid()) return std::nullopt;
  const uint32_t ifd0 = tiff.FirstDirectory();
  double perUnit = 1;
  if (const auto unit = tiff.Entry(ifd0, 0x0128, TTiff::kShort, 1)) {
    const uint32_t value = tiff.Word(*unit).value_or(0);
    if (value != 2 && value != 3) return std::nullopt;
    perUnit = value == 2 ? 1 : kCentimetresPerInch;
  }
  const auto across = tiff.Entry(ifd0, 0x011A, TTiff::kRational, 1);
  const auto down = tiff.Entry(ifd0, 0x011B, TTiff::kRational, 1);
  if (!across || !down) return std::nullopt;
  return TImageDensity{tiff.Rational(*across).value_or(0) * perUnit, tiff.Rational(*down).value_or(0) * perUnit};
}

// "JFIF resolution 0.0001 x 72 dpi ignored (...)"
std::string Dismissal(const char* source, const TImageDensity& density) {
  char text[160];
  std::snprintf(text, sizeof text, "%s resolution %.6g x %.6g dpi ignored (only %g to %g dpi is taken)", source,
                density.AcrossDpi, density.DownDpi, kLeastPlausibleDpi, kMostPlausibleDpi);
  return text;
}

}  // namespace

TImageDensity ReadJpegDensity(const TInputFile& file, std::vector<std::string>* ignored) {
  const TMetadataSegments segments = ReadMetadataSegments(&file);
  for (const auto& [source, density] :
       {std::pair{"JFIF", JfifDensity(segments.Jfif)}, std::pair{"EXIF", ExifDensity(segments.Exif)}}) {
    if (!density) continue;
    if (density->Known()) return *density;
    // Stated, but no photo has it: as if the file said nothing.
    if (ignored != nullptr) ignored->push_back(Dismissal(source, *density));
  }
  return {};
}

TImageDensity ReadJpegDensity(const std::string& path) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  return file ? ReadJpegDensity(*file) : TImageDensity{};
}

std::string ReadJpegDateTaken(const std::string& path) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  const TMetadataSegments segments = ReadMetadataSegments(file ? &*file : nullptr);
  const TTiff tiff(segments.Exif);
  if (!tiff.Valid()) return {};
  const auto exifDirectory = tiff.Entry(tiff.FirstDirectory(), 0x8769, TTiff::kLong, 1);
  if (!exifDirectory) return {};
  const auto date = tiff.Entry(tiff.Long(*exifDirectory).value_or(0), 0x9003, TTiff::kAscii, 20);
  if (!date) return {};
  const std::string_view text = tiff.Text(*date, 19);
  // A camera that does not know the time writes blanks (colons kept or not)
  // or zeros.
  const bool unknown = text.find_first_not_of(std::string_view(" :0\0", 4)) == std::string_view::npos;
  return text.size() == 19 && !unknown ? std::string(text) : std::string{};
}

}  // namespace pdfassembly
