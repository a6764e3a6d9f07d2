/*
 * Walks from the JPEG header segments into the TIFF block, through IFD0 to IFD1, and returns a
 * copy of the bytes that the thumbnail entries there point at. ExifSegment cuts out the block, and
 * TTiffReader reads numbers at offsets counted from the block's start. A step that fails ends the
 * search with an empty result.
 */
#include "exif_thumbnail.h"

#include <cstdint>
#include <optional>

namespace {

constexpr uint32_t kThumbnailOffsetTag = 0x0201;
constexpr uint32_t kThumbnailLengthTag = 0x0202;
constexpr int kEntrySize = 12;

// Reads numbers of the TIFF structure in its byte order, never past its end.
class TTiffReader {
 public:
  TTiffReader(QByteArrayView tiff, bool bigEndian) : tiff_(tiff), bigEndian_(bigEndian) {}

  std::optional<uint32_t> Word(qsizetype at) const { return Number(at, 2); }
  std::optional<uint32_t> Long(qsizetype at) const { return Number(at, 4); }
  QByteArrayView Bytes() const { return tiff_; }

 private:
  std::optional<uint32_t> Number(qsizetype at, int size) const {
    // Subtracting from the block's size avoids overflow in `at` + size; in a block shorter than
    // the number the limit is negative, so no position passes.
    if (at < 0 || at > tiff_.size() - size) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
      // The most significant byte is taken first in either order: bytes 01 02 give 0x0102 when
      // big-endian and 0x0201 when little-endian.
      const uint32_t byte = static_cast<uint8_t>(tiff_[at + (bigEndian_ ? i : size - 1 - i)]);
      value = (value << 8) | byte;
    }
    return value;
  }

  QByteArrayView tiff_;
  bool bigEndian_;
};

// The data of the first APP1 segment that starts with "Exif\0\0", before the frame header.
QByteArrayView ExifSegment(QByteArrayView jpeg) {
  if (jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return {};
  qsizetype at = 2;
  while (at + 4 <= jpeg.size()) {
    if (uint8_t(jpeg[at]) != 0xFF) return {};
    const uint8_t marker = uint8_t(jpeg[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // Frame headers and the scan start end the header segments.
    if ((marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) ||
        marker == 0xDA || marker == 0xD9)
      return {};
    const qsizetype length = (qsizetype(uint8_t(jpeg[at + 2])) << 8) | uint8_t(jpeg[at + 3]);
    // The length counts its own two bytes but not the marker: 16 means 14 data bytes from at + 4
    // and the next marker at at + 18. Below 2, the data size would be negative.
    if (length < 2 || at + 2 + length > jpeg.size()) return {};
    const QByteArrayView data = jpeg.sliced(at + 4, length - 2);
    if (marker == 0xE1 && data.startsWith(QByteArrayView("Exif\0\0", 6))) return data.sliced(6);
    at += 2 + length;
  }
  return {};
}

}  // namespace

QByteArray ExifThumbnail(const QByteArray& head) {
  const QByteArrayView tiff = ExifSegment(head);
  if (tiff.size() < 8) return {};
  bool bigEndian;
  if (tiff.startsWith("II*\0")) bigEndian = false;
  else if (tiff.startsWith(QByteArrayView("MM\0*", 4))) bigEndian = true;
  else return {};
  const TTiffReader reader(tiff, bigEndian);

  // IFD0, then the link at its end to IFD1, which describes the thumbnail.
  const std::optional<uint32_t> ifd0 = reader.Long(4);
  if (!ifd0) return {};
  const std::optional<uint32_t> ifd0Count = reader.Word(*ifd0);
  if (!ifd0Count) return {};
  // An IFD is a 2-byte count, 12-byte entries and a 4-byte link. With IFD0 at 8 and 10 entries,
  // the link is at 8 + 2 + 120 = 130.
  const std::optional<uint32_t> ifd1 = reader.Long(qsizetype(*ifd0) + 2 + kEntrySize * qsizetype(*ifd0Count));
  if (!ifd1 || *ifd1 == 0) return {};
  const std::optional<uint32_t> ifd1Count = reader.Word(*ifd1);
  if (!ifd1Count) return {};

  std::optional<uint32_t> offset, length;
  for (uint32_t i = 0; i < *ifd1Count; ++i) {
    const qsizetype entry = qsizetype(*ifd1) + 2 + kEntrySize * qsizetype(i);
    const std::optional<uint32_t> tag = reader.Word(entry);
    if (!tag) break;
    // Both tags are LONG (type 4), though some writers use SHORT (type 3).
    const std::optional<uint32_t> type = reader.Word(entry + 2);
    // A SHORT fills the first two of the four value bytes, so reading a big-endian one as a LONG
    // would shift it up by 16 bits.
    const std::optional<uint32_t> value = type == 3u ? reader.Word(entry + 8) : reader.Long(entry + 8);
    if (*tag == kThumbnailOffsetTag) offset = value;
    if (*tag == kThumbnailLengthTag) length = value;
  }
  // The length is compared with what remains after the offset because their 32-bit sum could wrap.
  // The minimum of 4 keeps the two byte checks below in range.
  if (!offset || !length || *length < 4 || *offset > uint32_t(tiff.size()) ||
      *length > uint32_t(tiff.size()) - *offset)
    return {};
  const QByteArrayView thumbnail = tiff.sliced(*offset, *length);
  if (uint8_t(thumbnail[0]) != 0xFF || uint8_t(thumbnail[1]) != 0xD8) return {};
  return thumbnail.toByteArray();
}
