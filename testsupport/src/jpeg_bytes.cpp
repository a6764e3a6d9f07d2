// SPDX-License-Identifier: MIT
// JPEG files written byte by byte.
#include "testsupport/jpeg_bytes.h"

#include <algorithm>

namespace testsupport {

// Puts JPEG files together from strings: Word writes big-endian numbers, Segment adds marker and
// length, and the larger builders join such segments. JpegFile makes the header first and lets
// WholeImage fill it up to the wanted size. The ICC functions make a profile and split it over
// numbered segments.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

std::string Word(uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; }

std::string Segment(uint16_t marker, const std::string& body) {
  // The length counts its own two bytes but not the marker, so a body may hold at most 65533
  // bytes.
  return Word(marker) + Word(static_cast<uint16_t>(body.size() + 2)) + body;
}

std::string FrameHeader(uint16_t marker, uint16_t width, uint16_t height, uint8_t components) {
  // JPEG stores the height before the width.
  std::string body = std::string("\x08").append(Word(height)).append(Word(width)) + static_cast<char>(components);
  for (uint8_t c = 1; c <= components; ++c) body += std::string{static_cast<char>(c), '\x11', '\0'};
  return Segment(marker, body);
}

std::string JpegHeader(uint16_t width, uint16_t height, uint8_t components, uint16_t frameMarker) {
  const std::string jfif("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  return Word(0xFFD8) + Segment(0xFFE0, jfif) + FrameHeader(frameMarker, width, height, components);
}

std::string ScanHeader() { return Segment(0xFFDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10)); }

std::string WholeImage(const std::string& header, size_t size) {
  std::string bytes = header + ScanHeader();
  // With no room for the scan header and the two-byte end marker, the plain header is padded
  // instead; it is not cut, so the result can exceed size.
  if (bytes.size() + 2 > size) return PaddedTo(header, size);
  bytes.resize(size - 2, '\0');
  return bytes + "\xFF\xD9";
}

std::string JpegFile(uint16_t width, uint16_t height, uint8_t components, size_t size, uint16_t frameMarker) {
  return WholeImage(JpegHeader(width, height, components, frameMarker), size);
}

std::string AfterStartOfImage(const std::string& jpeg, const std::string& segments) {
  // The min keeps substr from throwing on a text shorter than two bytes.
  return jpeg.substr(0, 2) + segments + jpeg.substr(std::min<size_t>(2, jpeg.size()));
}

std::string JfifSegment(uint8_t units, uint16_t across, uint16_t down) {
  return Segment(0xFFE0, std::string("JFIF\0\x01\x02", 7) + static_cast<char>(units) + Word(across) + Word(down) +
                             std::string(2, '\0'));
}

std::string IccProfile(const std::string& colourSpace, size_t size, char filler) {
  std::string profile(size, filler);
  // Each field is written as far as the size leaves room for it.
  auto put = [&](size_t at, const std::string& field) {
    // In a profile of 10 bytes, the 4-byte field at 8 keeps only its first two, so the size never
    // changes.
    if (at < size) profile.replace(at, std::min(field.size(), size - at), field.substr(0, size - at));
  };
  std::string sizeField(4, '\0');
  for (int k = 0; k < 4; ++k) sizeField[static_cast<size_t>(k)] = static_cast<char>(size >> (24 - 8 * k));
  put(0, sizeField);
  put(8, std::string("\x02\x10\0\0", 4));  // version 2.1
  put(12, "mntr");
  put(16, colourSpace);
  put(36, "acsp");
  put(128, std::string(4, '\0'));  // no tags
  return profile;
}

std::string IccSegments(const std::string& profile, size_t chunks) {
  std::string segments;
  // Rounded up: 10 bytes in 3 chunks go as 4, 4 and 2. chunks must be at least 1, and at most 255
  // to fit its byte.
  const size_t piece = (profile.size() + chunks - 1) / chunks;
  for (size_t k = 0; k < chunks; ++k) {
    // With more chunks than bytes the start is held at the end, which gives empty pieces instead
    // of an exception.
    const std::string data = profile.substr(std::min(profile.size(), k * piece), piece);
    segments +=
        Segment(0xFFE2, std::string("ICC_PROFILE\0", 12) + static_cast<char>(k + 1) + static_cast<char>(chunks) + data);
  }
  return segments;
}

std::string PaddedTo(std::string bytes, size_t size) {
  if (bytes.size() < size) bytes.resize(size, '\0');
  return bytes;
}

}  // namespace testsupport
