// SPDX-License-Identifier: MIT
// Fixtures shared by the library's tests.
#include "test_support.h"

#include <regex>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <algorithm>

#include <gtest/gtest.h>

#include "pdfassembly/convert.h"

namespace testsupport {

// Supplies the tests with temporary folders, files and hand-made JPEG bytes. The byte builders
// stack up: Word gives two bytes, Segment adds a marker and a length, the frame, scan, EXIF, JFIF
// and ICC builders fill in segment bodies, and JpegHeader, WholeImage and JpegFile join segments
// into files. They return plain strings, so a test can cut, join or damage them before handing
// them to WriteFile. File errors throw, except in the clean-up of a folder, which ignores them.
TTempDir::TTempDir() : path_(MakeTempFolder("pdfassembly-test-")) {}

// Every call takes an error code, because an exception leaving a destructor would end the test
// program.
TTempDir::~TTempDir() {
  std::error_code ignored;
  // Tests may leave read-only modes behind; make everything removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // is_directory follows links, so links are excluded; otherwise the mode of a folder outside
    // this one could be changed.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      // Removing entries needs write and search permission on their folder. It is granted before
      // the iterator moves on, so that the iterator can then enter the folder.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TTempDir::Names() const { return NamesIn(path_); }

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order; sorting lets two snapshots be compared directly.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Also catches a failed open, since writing to such a stream does nothing and its error state
  // remains.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  // An empty file puts the string stream into a failed state, but its text is still the correct
  // empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Word(uint16_t value) { return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; }

std::string Segment(uint16_t marker, const std::string& body) {
  // The length counts its own two bytes but not the marker: a body of 10 bytes gives 12, written
  // 00 0C. The field has 16 bits, so a body may have at most 65,533 bytes.
  return Word(marker) + Word(static_cast<uint16_t>(body.size() + 2)) + body;
}

std::string FrameHeader(uint16_t marker, uint16_t width, uint16_t height, uint8_t components) {
  // The height comes before the width, as in every JPEG frame header. With three components the
  // body is 6 + 9 = 15 bytes and the length field says 17.
  std::string body = "\x08" + Word(height) + Word(width) + static_cast<char>(components);
  for (uint8_t c = 1; c <= components; ++c) body += std::string{static_cast<char>(c), '\x11', '\0'};
  return Segment(marker, body);
}

std::string JpegHeader(uint16_t width, uint16_t height, uint8_t components, uint16_t frameMarker) {
  // The length is given because the text contains NUL bytes, at the first of which a plain literal
  // would end.
  const std::string jfif("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  return Word(0xFFD8) + Segment(0xFFE0, jfif) + FrameHeader(frameMarker, width, height, components);
}

std::string ScanHeader() { return Segment(0xFFDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10)); }

std::string WholeImage(const std::string& header, size_t size) {
  std::string bytes = header + ScanHeader();
  // For three components the least complete file is 39 + 14 + 2 = 55 bytes. Below that the header
  // is only padded, and never shortened: a size of 30 still gives 39 bytes.
  if (bytes.size() + 2 > size) return PaddedTo(header, size);
  bytes.resize(size - 2, '\0');
  return bytes + "\xFF\xD9";
}

std::string IccProfile(const std::string& colourSpace, size_t size, char filler) {
  std::string profile(size, filler);
  // Each field is written as far as the size leaves room for it.
  auto put = [&](size_t at, const std::string& field) {
    // Cuts a field off at the end of the profile and skips one that starts beyond it, so the
    // profile keeps its size even when that is too small for all fields.
    if (at < size) profile.replace(at, std::min(field.size(), size - at), field.substr(0, size - at));
  };
  std::string sizeField(4, '\0');
  // Most significant byte first: a size of 3144 becomes 00 00 0C 48.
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
  // Rounded up so that no bytes are left over: 10 bytes in 3 chunks give 4, 4 and 2. chunks must
  // be at least 1.
  const size_t piece = (profile.size() + chunks - 1) / chunks;
  for (size_t k = 0; k < chunks; ++k) {
    // Rounding up can use the profile up early: 6 bytes in 5 chunks give 2, 2, 2, 0 and 0. The
    // last piece would start at 8, where substr throws, so the start is held at the end.
    const std::string data = profile.substr(std::min(profile.size(), k * piece), piece);
    segments +=
        Segment(0xFFE2, std::string("ICC_PROFILE\0", 12) + static_cast<char>(k + 1) + static_cast<char>(chunks) + data);
  }
  return segments;
}

std::string JpegFile(uint16_t width, uint16_t height, uint8_t components, size_t size, uint16_t frameMarker) {
  return WholeImage(JpegHeader(width, height, components, frameMarker), size);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  // Taking ints lets callers write 0xFF in braces, which would be a narrowing error for a signed
  // char.
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

std::string ExifData(bool bigEndian, const std::vector<TExifEntry>& entries, uint32_t ifdOffset) {
  auto word = [bigEndian](uint16_t v) {
    return bigEndian ? Word(v) : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  auto longWord = [&](uint32_t v) {
    const std::string high = word(static_cast<uint16_t>(v >> 16)), low = word(static_cast<uint16_t>(v));
    return bigEndian ? high + low : low + high;
  };
  std::string tiff = std::string(bigEndian ? "MM\0*" : "II*\0", 4) + longWord(ifdOffset);
  // Fills the gap when the directory is to start later: an offset of 20 adds 12 zeros after the
  // 8-byte header. An offset below 8 is stated in the header, but the directory still follows at
  // 8.
  tiff.resize(std::max<size_t>(tiff.size(), ifdOffset), '\0');
  tiff += word(static_cast<uint16_t>(entries.size()));
  for (const TExifEntry& e : entries) {
    // Twelve bytes per entry. The value always takes the first two of its four bytes, whatever
    // type the entry claims.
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
  // These offsets count from the TIFF header and must match the order in which the parts are
  // appended below. With the default unit and no orientation there are 4 entries, so the rationals
  // start at 62, the EXIF directory at 78 and the date at 96.
  const uint32_t values = 8 + 2 + 12 * entries + 4;
  const uint32_t exifDirectory = values + 16;
  const uint32_t date = exifDirectory + 2 + 12 + 4;
  std::string tiff =
      std::string(m.BigEndian ? "MM\0*" : "II*\0", 4) + longWord(8) + word(static_cast<uint16_t>(entries));
  // Placed first because TIFF wants the entries of a directory in ascending order of tag.
  if (m.Orientation != 0) tiff += entry(kOrientationTag, kShortType, 1, m.Orientation);
  tiff += entry(0x011A, 5, 1, values) + entry(0x011B, 5, 1, values + 8);
  if (m.Unit != 0) tiff += entry(0x0128, m.UnitType, 1, m.Unit);
  tiff += entry(0x8769, 4, 1, exifDirectory) + longWord(0);
  tiff += longWord(m.Across) + longWord(m.Denominator) + longWord(m.Down) + longWord(m.Denominator);
  // The count is stated as given, whatever the length of Taken, so a test can make the two
  // disagree.
  tiff += word(1) + entry(0x9003, 2, m.DateCount, date) + longWord(0);
  // Comes last, so that its length shifts none of the offsets.
  tiff += m.Taken + std::string(1, '\0');
  return Segment(0xFFE1, std::string("Exif\0\0", 6) + tiff);
}

std::string JfifSegment(uint8_t units, uint16_t across, uint16_t down) {
  return Segment(0xFFE0, std::string("JFIF\0\x01\x02", 7) + static_cast<char>(units) + Word(across) + Word(down) +
                             std::string(2, '\0'));
}

std::string PaddedTo(std::string bytes, size_t size) {
  if (bytes.size() < size) bytes.resize(size, '\0');
  return bytes;
}

std::string TestData(const std::string& name) { return std::string(TESTDATA_DIR) + "/" + name; }

std::string Outcome(const pdfassembly::TConvertReport& report) {
  // For example "-1 no output path". With an empty reason the text ends in the space.
  return std::to_string(report.Result) + " " + report.OutputReason;
}

}  // namespace testsupport
