// SPDX-License-Identifier: MIT
// JPEG files written byte by byte: markers and segments, frame and scan
// headers, whole files of a chosen size, JFIF segments and colour profiles.
// (EXIF blocks are exif_bytes.h's.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace testsupport {

// The bytes of the given values, each 0 to 255.
std::string Bytes(std::initializer_list<int> values);
// A big-endian 16-bit value as two bytes.
std::string Word(uint16_t value);
// A marker segment: marker, length (counting itself), body.
std::string Segment(uint16_t marker, const std::string& body);
// A frame header segment with the given marker, size and component count.
std::string FrameHeader(uint16_t marker, uint16_t width, uint16_t height, uint8_t components);
// A JPEG file's beginning: start of image, a JFIF APP0 segment, a frame header.
std::string JpegHeader(uint16_t width, uint16_t height, uint8_t components, uint16_t frameMarker = 0xFFC0);
// A whole JPEG file of exactly size bytes: header, then a scan header, zeros
// standing for the image data, and the end-of-image marker as its last two
// bytes (the header is only padded when size leaves no room for the rest).
std::string WholeImage(const std::string& header, size_t size);
// WholeImage of JpegHeader(width, height, components, frameMarker).
std::string JpegFile(uint16_t width, uint16_t height, uint8_t components, size_t size, uint16_t frameMarker = 0xFFC0);
// A start-of-scan segment for three components.
std::string ScanHeader();
// jpeg with segments put right after its start-of-image marker, where a
// camera puts its EXIF block.
std::string AfterStartOfImage(const std::string& jpeg, const std::string& segments);
// A JFIF APP0 segment (version 1.2, no thumbnail) stating the densities in
// units (0 only an aspect ratio, 1 dots per inch, 2 per centimetre).
std::string JfifSegment(uint8_t units, uint16_t across, uint16_t down);
// The bytes of a colour profile that passes this program's checks: size bytes
// (at least 132), its size in the first four (big-endian), version 2.1, device
// class "mntr", the colour space ("RGB " or "CMYK") in bytes 16 to 19, the
// signature "acsp", an empty tag table, the rest a pattern of filler.
std::string IccProfile(const std::string& colourSpace, size_t size, char filler = 'p');
// APP2 segments carrying profile in `chunks` pieces of near equal size, each
// "ICC_PROFILE\0", its sequence number (from 1), the count, its piece.
std::string IccSegments(const std::string& profile, size_t chunks = 1);

// bytes padded with zeros to size.
std::string PaddedTo(std::string bytes, size_t size);

}  // namespace testsupport
