// SPDX-License-Identifier: MIT
// EXIF blocks written byte by byte, in either byte order: a directory of any
// entries, the orientation, a camera's resolution and date taken, and a
// thumbnail as cameras store it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr uint16_t kLongType = 4;

// The numbers of a TIFF structure (the body of an EXIF block) in its byte order.
class TTiffBytes {
 public:
  explicit TTiffBytes(bool bigEndian) : bigEndian_(bigEndian) {}
  // The header: the byte order's mark, 42, and where IFD0 starts.
  std::string Header(uint32_t ifd0Offset) const;
  std::string Short(uint16_t value) const;
  std::string Long(uint32_t value) const;
  // A SHORT in an entry's four-byte value field: its first two bytes.
  std::string ShortField(uint16_t value) const { return Short(value) + std::string(2, '\0'); }
  // One directory entry with its four-byte value field.
  std::string Entry(uint16_t tag, uint16_t type, uint32_t count, const std::string& field) const;
  // One entry of count 1: a SHORT in the field's first two bytes, any other type as a LONG.
  std::string Entry(uint16_t tag, uint16_t type, uint32_t value) const;

 private:
  bool bigEndian_;
};

// The "Exif\0\0" signature that starts an EXIF block's APP1 data.
std::string ExifSignature();

// One entry of an EXIF image file directory; its value lies in the first two
// bytes of the four-byte value field, whatever its type.
struct TExifEntry {
  uint16_t Tag;
  uint16_t Type;
  uint32_t Count;
  uint16_t Value;
};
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

// An EXIF block as a camera writes it: IFD0 at 8 holds the orientation (when
// given) and links to IFD1 where it has anything; IFD1 holds its own
// orientation (when given) and points at the thumbnail (JPEGInterchangeFormat
// and its length, as LONGs), whose bytes follow IFD1.
struct TExifBlock {
  bool BigEndian = false;
  std::optional<uint16_t> Orientation = {};      // in IFD0
  std::optional<uint16_t> Ifd1Orientation = {};  // in IFD1 only
  std::string Thumbnail = {};                    // a JPEG stream; empty for none
};
// The data of an APP1 segment holding block: "Exif\0\0" and its TIFF structure.
std::string ExifBlockData(const TExifBlock& block);
// The APP1 segment holding block.
std::string ExifBlockSegment(const TExifBlock& block);
// jpeg with block's APP1 segment right after its start-of-image marker.
std::string WithExif(const std::string& jpeg, const TExifBlock& block);

}  // namespace testsupport
