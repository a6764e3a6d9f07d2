// SPDX-License-Identifier: MIT
// EXIF blocks written byte by byte.
#include "testsupport/exif_bytes.h"

#include <algorithm>

#include "testsupport/jpeg_bytes.h"

namespace testsupport {

std::string ExifData(bool bigEndian, const std::vector<TExifEntry>& entries, uint32_t ifdOffset) {
  auto word = [bigEndian](uint16_t v) {
    return bigEndian ? Word(v) : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  auto longWord = [&](uint32_t v) {
    const std::string high = word(static_cast<uint16_t>(v >> 16)), low = word(static_cast<uint16_t>(v));
    return bigEndian ? high + low : low + high;
  };
  std::string tiff = std::string(bigEndian ? "MM\0*" : "II*\0", 4) + longWord(ifdOffset);
  tiff.resize(std::max<size_t>(tiff.size(), ifdOffset), '\0');
  tiff += word(static_cast<uint16_t>(entries.size()));
  for (const TExifEntry& e : entries) {
    tiff += word(e.Tag) + word(e.Type) + longWord(e.Count) + word(e.Value) + std::string(2, '\0');
  }
  tiff += longWord(0);
  return std::string("Exif\0\0", 6) + tiff;
}

std::string ExifSegment(uint16_t orientation, bool bigEndian) {
  return Segment(0xFFE1, ExifData(bigEndian, {{kOrientationTag, kShortType, 1, orientation}}));
}

std::string ExifMetadataSegment(const TExifMetadata& m) {
  auto word = [&m](uint16_t v) {
    return m.BigEndian ? Word(v) : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  auto longWord = [&](uint32_t v) {
    const std::string high = word(static_cast<uint16_t>(v >> 16)), low = word(static_cast<uint16_t>(v));
    return m.BigEndian ? high + low : low + high;
  };
  // A SHORT value lies in the first two bytes of the four-byte value field.
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    const std::string field =
        type == kShortType ? word(static_cast<uint16_t>(value)) + std::string(2, '\0') : longWord(value);
    return word(tag) + word(type) + longWord(count) + field;
  };
  // IFD0 at 8: the count, up to five entries, the next-directory link; then
  // the two rationals, the EXIF directory and the date.
  const uint32_t entries = 3 + (m.Unit != 0 ? 1 : 0) + (m.Orientation != 0 ? 1 : 0);
  const uint32_t values = 8 + 2 + 12 * entries + 4;
  const uint32_t exifDirectory = values + 16;
  const uint32_t date = exifDirectory + 2 + 12 + 4;
  std::string tiff =
      std::string(m.BigEndian ? "MM\0*" : "II*\0", 4) + longWord(8) + word(static_cast<uint16_t>(entries));
  if (m.Orientation != 0) tiff += entry(kOrientationTag, kShortType, 1, m.Orientation);
  tiff += entry(0x011A, 5, 1, values) + entry(0x011B, 5, 1, values + 8);
  if (m.Unit != 0) tiff += entry(0x0128, m.UnitType, 1, m.Unit);
  tiff += entry(0x8769, 4, 1, exifDirectory) + longWord(0);
  tiff += longWord(m.Across) + longWord(m.Denominator) + longWord(m.Down) + longWord(m.Denominator);
  tiff += word(1) + entry(0x9003, 2, m.DateCount, date) + longWord(0);
  tiff += m.Taken + std::string(1, '\0');
  return Segment(0xFFE1, std::string("Exif\0\0", 6) + tiff);
}

}  // namespace testsupport
