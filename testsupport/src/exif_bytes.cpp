// SPDX-License-Identifier: MIT
// EXIF blocks written byte by byte.
#include "testsupport/exif_bytes.h"

#include <algorithm>

#include "testsupport/jpeg_bytes.h"

namespace testsupport {

// Builds EXIF blocks as strings, with TTiffBytes writing each number in the chosen byte order. The
// block builders work out where each part will lie before writing any, because directory entries
// hold offsets to data that comes later. Those offsets count from the TIFF header, so the EXIF
// signature is put in front only at the end. The segment functions wrap the result in marker
// 0xFFE1, and WithExif places it in a JPEG.
std::string TTiffBytes::Header(uint32_t ifd0Offset) const {
  return std::string(bigEndian_ ? "MM\0*" : "II*\0", 4) + Long(ifd0Offset);
}

std::string TTiffBytes::Short(uint16_t value) const {
  const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
  return bigEndian_ ? std::string{high, low} : std::string{low, high};
}

std::string TTiffBytes::Long(uint32_t value) const {
  const std::string high = Short(static_cast<uint16_t>(value >> 16)), low = Short(static_cast<uint16_t>(value));
  // 0x01020304 becomes 01 02 03 04 in big-endian order and 04 03 02 01 in little-endian, as Short
  // has already ordered each half.
  return bigEndian_ ? high + low : low + high;
}

std::string TTiffBytes::Entry(uint16_t tag, uint16_t type, uint32_t count, const std::string& field) const {
  return Short(tag) + Short(type) + Long(count) + field;
}

std::string TTiffBytes::Entry(uint16_t tag, uint16_t type, uint32_t value) const {
  return Entry(tag, type, 1, type == kShortType ? ShortField(static_cast<uint16_t>(value)) : Long(value));
}

std::string ExifSignature() { return std::string("Exif\0\0", 6); }

std::string ExifData(bool bigEndian, const std::vector<TExifEntry>& entries, uint32_t ifdOffset) {
  const TTiffBytes tiff(bigEndian);
  std::string bytes = tiff.Header(ifdOffset);
  // An offset of 16 puts 8 zero bytes after the 8-byte header. An offset below 8 cuts nothing: the
  // directory still follows the header, and only the header's pointer differs.
  bytes.resize(std::max<size_t>(bytes.size(), ifdOffset), '\0');
  bytes += tiff.Short(static_cast<uint16_t>(entries.size()));
  for (const TExifEntry& e : entries) bytes += tiff.Entry(e.Tag, e.Type, e.Count, tiff.ShortField(e.Value));
  bytes += tiff.Long(0);
  return ExifSignature() + bytes;
}

std::string ExifSegment(uint16_t orientation, bool bigEndian) {
  return Segment(0xFFE1, ExifData(bigEndian, {{kOrientationTag, kShortType, 1, orientation}}));
}

std::string ExifMetadataSegment(const TExifMetadata& m) {
  const TTiffBytes tiff(m.BigEndian);
  // IFD0 at 8: the count, up to five entries, the next-directory link; then
  // the two rationals, the EXIF directory and the date.
  const uint32_t entries = 3 + (m.Unit != 0 ? 1 : 0) + (m.Orientation != 0 ? 1 : 0);
  // Header, count, 12 bytes an entry and the link: five entries give 8 + 2 + 60 + 4 = 74, so the
  // EXIF directory is at 90 and the date at 108. The parts below must be appended in just this
  // order and size.
  const uint32_t values = 8 + 2 + 12 * entries + 4;
  const uint32_t exifDirectory = values + 16;
  const uint32_t date = exifDirectory + 2 + 12 + 4;
  std::string bytes = tiff.Header(8) + tiff.Short(static_cast<uint16_t>(entries));
  if (m.Orientation != 0) bytes += tiff.Entry(kOrientationTag, kShortType, m.Orientation);
  bytes += tiff.Entry(0x011A, 5, values) + tiff.Entry(0x011B, 5, values + 8);
  if (m.Unit != 0) bytes += tiff.Entry(0x0128, m.UnitType, m.Unit);
  bytes += tiff.Entry(0x8769, kLongType, exifDirectory) + tiff.Long(0);
  bytes += tiff.Long(m.Across) + tiff.Long(m.Denominator) + tiff.Long(m.Down) + tiff.Long(m.Denominator);
  // DateCount is written as given, whatever the length of Taken.
  bytes += tiff.Short(1) + tiff.Entry(0x9003, 2, m.DateCount, tiff.Long(date)) + tiff.Long(0);
  bytes += m.Taken + std::string(1, '\0');
  return Segment(0xFFE1, ExifSignature() + bytes);
}

std::string ExifBlockData(const TExifBlock& block) {
  const TTiffBytes tiff(block.BigEndian);
  const bool hasThumbnail = !block.Thumbnail.empty();
  const bool hasIfd1 = block.Ifd1Orientation || hasThumbnail;
  const uint32_t ifd0Entries = block.Orientation ? 1 : 0;
  const uint32_t ifd1Entries = (block.Ifd1Orientation ? 1 : 0) + (hasThumbnail ? 2 : 0);
  // With an orientation in IFD0 this is 8 + 2 + 12 + 4 = 26; three entries in IFD1 then put the
  // thumbnail at 26 + 2 + 36 + 4 = 68.
  const uint32_t ifd1At = 8 + 2 + 12 * ifd0Entries + 4;
  const uint32_t thumbnailAt = ifd1At + 2 + 12 * ifd1Entries + 4;

  std::string bytes = tiff.Header(8) + tiff.Short(static_cast<uint16_t>(ifd0Entries));
  if (block.Orientation) bytes += tiff.Entry(kOrientationTag, kShortType, *block.Orientation);
  // A link of 0 ends the chain of directories.
  bytes += tiff.Long(hasIfd1 ? ifd1At : 0);
  if (hasIfd1) {
    bytes += tiff.Short(static_cast<uint16_t>(ifd1Entries));
    if (block.Ifd1Orientation) bytes += tiff.Entry(kOrientationTag, kShortType, *block.Ifd1Orientation);
    if (hasThumbnail) {
      bytes += tiff.Entry(0x0201, kLongType, thumbnailAt);
      bytes += tiff.Entry(0x0202, kLongType, static_cast<uint32_t>(block.Thumbnail.size()));
    }
    bytes += tiff.Long(0) + block.Thumbnail;
  }
  return ExifSignature() + bytes;
}

std::string ExifBlockSegment(const TExifBlock& block) { return Segment(0xFFE1, ExifBlockData(block)); }

std::string WithExif(const std::string& jpeg, const TExifBlock& block) {
  return AfterStartOfImage(jpeg, ExifBlockSegment(block));
}

}  // namespace testsupport
