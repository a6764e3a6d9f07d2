// SPDX-License-Identifier: MIT
// The EXIF Orientation tag: "Exif\0\0", then a TIFF structure whose header gives
// the byte order and the offset of IFD0; IFD0 is a 16-bit entry count followed
// by 12-byte entries (tag, type, count, value) and the offset of IFD1, the
// thumbnail's directory. Every read is checked against
// the end of the segment's data before it is made.
#include "exif_orientation.h"

#include <cstring>

namespace pdfassembly {
namespace {

constexpr char kExifSignature[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
constexpr uint64_t kTiffStart = sizeof kExifSignature;
constexpr size_t kTiffHeaderSize = 8;  // byte order, 42, offset of IFD0
constexpr size_t kEntrySize = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;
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

// The Orientation value of the directory at `directory` (IFD0), or 1 when
// there is no valid one.
int32_t ReadOrientation(const TSegmentData& data, const TByteOrder& order, uint64_t directory) {
  uint8_t countBytes[2];
  if (!ReadInside(data, directory, countBytes, sizeof countBytes)) return kUpright;
  const uint16_t entryCount = order.Word(countBytes);
  for (uint64_t k = 0; k < entryCount; ++k) {
    uint8_t entry[kEntrySize];
    if (!ReadInside(data, directory + 2 + k * kEntrySize, entry, sizeof entry)) return kUpright;
    if (order.Word(entry) != kOrientationTag) continue;
    // The first entry with the tag decides, valid or not.
    const uint16_t type = order.Word(entry + 2);
    const uint32_t count = order.Long(entry + 4);
    const uint16_t value = order.Word(entry + 8);  // a SHORT sits in the value's first two bytes
    if (type != kShortType || count != 1 || value < 1 || value > 8) return kUpright;
    return value;
  }
  return kUpright;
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

std::optional<TExifFacts> ReadExif(const TSegmentData& data) {
  char signature[sizeof kExifSignature];
  if (!ReadInside(data, 0, signature, sizeof signature) ||
      std::memcmp(signature, kExifSignature, sizeof signature) != 0) {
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
  return facts;
}

std::optional<int32_t> ExifOrientation(const TSegmentData& data) {
  const std::optional<TExifFacts> facts = ReadExif(data);
  if (!facts) return std::nullopt;
  return facts->Orientation;
}

}  // namespace pdfassembly
