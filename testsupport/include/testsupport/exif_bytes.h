// SPDX-License-Identifier: MIT
// EXIF blocks written byte by byte, in either byte order: a directory of any
// entries, the orientation, a camera's resolution and date taken.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One entry of an EXIF image file directory; a SHORT value lies in the first
// two bytes of the four-byte value field.
struct TExifEntry {
  uint16_t Tag;
  uint16_t Type;
  uint32_t Count;
  uint16_t Value;
};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
// The data of an EXIF APP1 segment: "Exif\0\0", a TIFF header in the given byte
// order naming IFD0 at ifdOffset (from the TIFF start), then IFD0 with the
// entries and a zero link to the next directory.
std::string ExifData(bool bigEndian, const std::vector<TExifEntry>& entries, uint32_t ifdOffset = 8);
// An APP1 segment whose EXIF data gives the orientation.
std::string ExifSegment(uint16_t orientation, bool bigEndian = false);
// What ExifMetadataSegment writes. IFD0 holds XResolution and YResolution
// (Across and Down over Denominator), ResolutionUnit (Unit, of type UnitType;
// left out when Unit is 0), Orientation (left out when 0) and the link to the
// EXIF directory, which holds DateTimeOriginal: Taken and a NUL, declared as
// DateCount characters.
struct TExifMetadata {
  uint32_t Across = 72;
  uint32_t Down = 72;
  uint16_t Unit = 2;
  std::string Taken = {};
  uint32_t Denominator = 1;
  uint16_t Orientation = 0;
  bool BigEndian = false;
  uint16_t UnitType = kShortType;
  uint32_t DateCount = 20;
};
// An APP1 segment of EXIF data stating metadata.
std::string ExifMetadataSegment(const TExifMetadata& metadata);

}  // namespace testsupport
