// SPDX-License-Identifier: MIT
// The EXIF block: "Exif\0\0", then a TIFF structure whose header gives the
// byte order and the offset of IFD0; IFD0 is a 16-bit entry count followed by
// 12-byte entries (tag, type, count, value) and the offset of IFD1, the
// thumbnail's directory. A value of more than four bytes lies elsewhere, at
// the offset the entry's value field gives. Every read is checked against the
// end of the segment's data before it is made.
#include "exif_reader.h"

#include <cstring>
#include <string_view>

namespace pdfassembly {
namespace {

constexpr uint64_t kTiffStart = kExifSignature.size();
constexpr size_t kTiffHeaderSize = 8;  // byte order, 42, offset of IFD0
constexpr size_t kEntrySize = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kAsciiType = 2;
constexpr uint16_t kShortType = 3;
constexpr uint16_t kLongType = 4;
constexpr uint16_t kRationalType = 5;
constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;
constexpr uint16_t kXResolutionTag = 0x011A;
constexpr uint16_t kYResolutionTag = 0x011B;
constexpr uint16_t kResolutionUnitTag = 0x0128;
constexpr uint16_t kExifDirectoryTag = 0x8769;
constexpr uint16_t kDateTimeOriginalTag = 0x9003;
constexpr uint32_t kDateTimeCount = 20;  // "YYYY:MM:DD HH:MM:SS" and its NUL
constexpr size_t kDateTimeLength = kDateTimeCount - 1;
constexpr int32_t kUpright = 1;

// Multi-byte values in the TIFF structure, in the byte order its header names.
class TByteOrder {
 public:
  explicit TByteOrder(bool bigEndian) : bigEndian_(bigEndian) {}
  uint16_t Word(const uint8_t* p) const {
    return static_cast<uint16_t>(bigEndian_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
  }
  uint32_t Long(const uint8_t* p) const {
    const uint32_t high = Word(bigEndian_ ? p : p + 2);
    const uint32_t low = Word(bigEndian_ ? p + 2 : p);
    return high << 16 | low;
  }

 private:
  bool bigEndian_;
};

// Reads count bytes at position when they lie wholly inside the data.
bool ReadInside(const TSegmentData& data, uint64_t position, void* out, size_t count) {
  const uint64_t size = data.Size();
  return position <= size && count <= size - position && data.ReadAt(position, out, count);
}

// A directory entry's four-byte value field: the value itself when it takes
// four bytes or fewer (a SHORT in the first two), else the value's offset.
struct TEntry {
  uint8_t Value[4] = {};
};

// The first entry with tag in the directory at `directory`, when it has the
// type and count; nothing when it has not, or there is none before the first
// entry that is not wholly inside the data.
std::optional<TEntry> FindEntry(const TSegmentData& data, const TByteOrder& order, uint64_t directory, uint16_t tag,
                                uint16_t type, uint32_t count) {
  uint8_t countBytes[2];
  if (!ReadInside(data, directory, countBytes, sizeof countBytes)) return std::nullopt;
  const uint16_t entryCount = order.Word(countBytes);
  for (uint64_t k = 0; k < entryCount; ++k) {
    uint8_t entry[kEntrySize];
    if (!ReadInside(data, directory + 2 + k * kEntrySize, entry, sizeof entry)) return std::nullopt;
    if (order.Word(entry) != tag) continue;
    if (order.Word(entry + 2) != type || order.Long(entry + 4) != count) return std::nullopt;
    TEntry found;
    std::memcpy(found.Value, entry + 8, sizeof found.Value);
    return found;
  }
  return std::nullopt;
}

// The Orientation value of the directory at `directory` (IFD0), or 1 when
// there is no valid one.
int32_t ReadOrientation(const TSegmentData& data, const TByteOrder& order, uint64_t directory) {
  const std::optional<TEntry> entry = FindEntry(data, order, directory, kOrientationTag, kShortType, 1);
  if (!entry) return kUpright;
  const uint16_t value = order.Word(entry->Value);
  return value >= 1 && value <= 8 ? value : kUpright;
}

// The RATIONAL at offset (from the TIFF start) as a number: 0 when it is not
// wholly inside the data or its denominator is 0.
double ReadRational(const TSegmentData& data, const TByteOrder& order, uint32_t offset) {
  uint8_t bytes[8];
  if (!ReadInside(data, kTiffStart + offset, bytes, sizeof bytes)) return 0;
  const uint32_t numerator = order.Long(bytes), denominator = order.Long(bytes + 4);
  return denominator == 0 ? 0 : static_cast<double>(numerator) / denominator;
}

// XResolution and YResolution of IFD0 in dots per inch.
std::optional<TStatedResolution> ReadResolution(const TSegmentData& data, const TByteOrder& order, uint64_t ifd0) {
  double perUnit = 1;
  // A unit of another type or count counts as missing.
  if (const std::optional<TEntry> unit = FindEntry(data, order, ifd0, kResolutionUnitTag, kShortType, 1)) {
    const uint16_t value = order.Word(unit->Value);
    if (value != 2 && value != 3) return std::nullopt;  // 1: no unit, only an aspect ratio
    perUnit = value == 2 ? 1 : kCentimetresPerInch;
  }
  const std::optional<TEntry> across = FindEntry(data, order, ifd0, kXResolutionTag, kRationalType, 1);
  const std::optional<TEntry> down = FindEntry(data, order, ifd0, kYResolutionTag, kRationalType, 1);
  if (!across || !down) return std::nullopt;
  return TStatedResolution{ReadRational(data, order, order.Long(across->Value)) * perUnit,
                           ReadRational(data, order, order.Long(down->Value)) * perUnit};
}

// DateTimeOriginal of the EXIF directory IFD0 names; empty when there is
// none or it says the time is unknown.
std::string ReadDateTaken(const TSegmentData& data, const TByteOrder& order, uint64_t ifd0) {
  const std::optional<TEntry> link = FindEntry(data, order, ifd0, kExifDirectoryTag, kLongType, 1);
  if (!link) return {};
  const uint64_t exifDirectory = kTiffStart + order.Long(link->Value);
  const std::optional<TEntry> date =
      FindEntry(data, order, exifDirectory, kDateTimeOriginalTag, kAsciiType, kDateTimeCount);
  if (!date) return {};
  char text[kDateTimeLength];
  if (!ReadInside(data, kTiffStart + order.Long(date->Value), text, sizeof text)) return {};
  // A camera that does not know the time writes blanks (colons kept or not)
  // or zeros.
  const std::string_view taken(text, sizeof text);
  if (taken.find_first_not_of(std::string_view(" :0\0", 4)) == std::string_view::npos) return {};
  return std::string(taken);
}

// Fills the thumbnail's place in facts from IFD1, the directory IFD0 links to.
void ReadThumbnail(const TSegmentData& data, const TByteOrder& order, uint64_t ifd0, TExifFacts& facts) {
  uint8_t bytes[4];
  if (!ReadInside(data, ifd0, bytes, 2)) return;
  const uint64_t link = ifd0 + 2 + uint64_t{order.Word(bytes)} * kEntrySize;
  if (!ReadInside(data, link, bytes, 4) || order.Long(bytes) == 0) return;
  const uint64_t ifd1 = kTiffStart + order.Long(bytes);
  if (!ReadInside(data, ifd1, bytes, 2)) return;
  const uint16_t entryCount = order.Word(bytes);
  std::optional<uint64_t> offset, length;
  for (uint64_t k = 0; k < entryCount; ++k) {
    uint8_t entry[kEntrySize];
    if (!ReadInside(data, ifd1 + 2 + k * kEntrySize, entry, sizeof entry)) break;
    const uint16_t tag = order.Word(entry);
    if (tag != kThumbnailOffsetTag && tag != kThumbnailLengthTag) continue;
    // Both are LONG (type 4), though some writers use SHORT (type 3).
    const uint64_t value = order.Word(entry + 2) == kShortType ? order.Word(entry + 8) : order.Long(entry + 8);
    (tag == kThumbnailOffsetTag ? offset : length) = value;
  }
  if (!offset || !length || *length < 4) return;
  const uint64_t start = kTiffStart + *offset;
  uint8_t soi[2];
  if (*length > data.Size() || !ReadInside(data, start, soi, 2) || start > data.Size() - *length) return;
  if (soi[0] != 0xFF || soi[1] != 0xD8) return;
  facts.ThumbnailOffset = start;
  facts.ThumbnailLength = *length;
}

}  // namespace

std::optional<TExifFacts> ReadExif(const TSegmentData& data, const TReadRequest& request) {
  char signature[kExifSignature.size()];
  if (!ReadInside(data, 0, signature, sizeof signature) ||
      std::string_view(signature, sizeof signature) != kExifSignature) {
    return std::nullopt;
  }
  TExifFacts facts;
  uint8_t header[kTiffHeaderSize];
  if (!ReadInside(data, kTiffStart, header, sizeof header)) return facts;
  bool bigEndian;
  if (std::memcmp(header, "II*\0", 4) == 0) {
    bigEndian = false;
  } else if (std::memcmp(header, "MM\0*", 4) == 0) {
    bigEndian = true;
  } else {
    return facts;
  }
  const TByteOrder order(bigEndian);
  const uint64_t ifd0 = kTiffStart + order.Long(header + 4);
  facts.Orientation = ReadOrientation(data, order, ifd0);
  ReadThumbnail(data, order, ifd0, facts);
  if (request.Resolution) facts.Resolution = ReadResolution(data, order, ifd0);
  if (request.DateTaken) facts.DateTaken = ReadDateTaken(data, order, ifd0);
  return facts;
}

}  // namespace pdfassembly
