// The EXIF Orientation tag: "Exif\0\0", then a TIFF structure whose header gives
// the byte order and the offset of IFD0; IFD0 is a 16-bit entry count followed
// by 12-byte entries (tag, type, count, value). Every read is checked against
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

// The Orientation value of IFD0, or 1 when there is no valid one.
int32_t ReadOrientation(const TSegmentData& data) {
  uint8_t header[kTiffHeaderSize];
  if (!ReadInside(data, kTiffStart, header, sizeof header)) return kUpright;
  bool bigEndian;
  if (std::memcmp(header, "II*\0", 4) == 0) {
    bigEndian = false;
  } else if (std::memcmp(header, "MM\0*", 4) == 0) {
    bigEndian = true;
  } else {
    return kUpright;
  }
  const TByteOrder order(bigEndian);

  const uint64_t directory = kTiffStart + order.Long(header + 4);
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

}  // namespace

std::optional<int32_t> ExifOrientation(const TSegmentData& data) {
  char signature[sizeof kExifSignature];
  if (!ReadInside(data, 0, signature, sizeof signature) ||
      std::memcmp(signature, kExifSignature, sizeof signature) != 0) {
    return std::nullopt;
  }
  return ReadOrientation(data);
}

}  // namespace pdfassembly
