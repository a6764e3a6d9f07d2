// SPDX-License-Identifier: MIT
// The JPEG header search over hand-made headers, over files from other
// encoders, and over paths that are not regular files.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <tuple>

#include "icc_chunks.h"
#include "pdfassembly/jpeg_probe.h"
#include "pdfassembly/jpeg_reader.h"
#include "testsupport/files.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/temp_folder.h"
#include "testsupport/test_data.h"

namespace {

using namespace testsupport;
using pdfassembly::ReadJpegInfo;
using pdfassembly::ReadJpegInfoFromBytes;
using pdfassembly::TJpegHeader;
using pdfassembly::TMemoryBytes;

const std::string kSoi = Bytes({0xFF, 0xD8});
// The 640 × 480 frame header: FF C0, 00 11, 08, 01 E0, 02 80, then the component count.
std::string Sof0With(int components) {
  return Bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, components});
}

// An APP1 block of a camera: EXIF data whose embedded thumbnail is a JPEG of
// its own, with its own frame header of 160 × 120. Large enough that the main
// frame header lies beyond the probe's first block.
std::string ExifWithThumbnail() {
  std::string thumbnail = kSoi + FrameHeader(0xFFC0, 160, 120, 3) + std::string(100, '\x55') + Bytes({0xFF, 0xD9});
  std::string body = std::string("Exif\0\0", 6) + std::string(200, '\0') + thumbnail;
  return Segment(0xFFE1, PaddedTo(body, 30000));
}

struct TProbeCase {
  const char* Name;
  std::string Bytes;
  bool Accepted;
  int32_t Width = 0;
  int32_t Height = 0;
  bool IsCmyk = false;
};

std::vector<TProbeCase> ProbeCases() {
  const std::string dqt = Segment(0xFFDB, std::string(65, '\x01'));
  const std::string dht = Segment(0xFFC4, std::string(30, '\x02'));
  const std::string sos = Segment(0xFFDA, std::string(10, '\0'));
  return {
      {"Rgb640x480", kSoi + Sof0With(3), true, 640, 480, false},
      {"Cmyk640x480", kSoi + Sof0With(4), true, 640, 480, true},
      {"GreyscaleRefused", kSoi + Sof0With(1), false},
      {"TwoComponentsRefused", kSoi + Sof0With(2), false},
      {"FiveComponentsRefused", kSoi + Sof0With(5), false},
      {"JfifTablesThenProgressive", JpegHeader(1, 1, 3).substr(0, 20) + dqt + dht + FrameHeader(0xFFC2, 800, 600, 3),
       true, 800, 600, false},
      // Frame headers other than SOF0 and SOF2 are ordinary segments, skipped by length.
      {"ExtendedSequentialSkippedToBaseline", kSoi + FrameHeader(0xFFC1, 10, 10, 3) + FrameHeader(0xFFC0, 33, 44, 3),
       true, 33, 44, false},
      {"LosslessSkippedToProgressive", kSoi + FrameHeader(0xFFC3, 10, 10, 3) + FrameHeader(0xFFC2, 55, 66, 4), true, 55,
       66, true},
      {"ArithmeticSkippedToBaseline", kSoi + FrameHeader(0xFFC9, 10, 10, 3) + FrameHeader(0xFFC0, 77, 88, 3), true, 77,
       88, false},
      // After an unaccepted frame header the search walks into the scan and the
      // coded data, and here runs off the end.
      {"ExtendedSequentialOnlyRunsOffTheEnd", kSoi + FrameHeader(0xFFC1, 10, 10, 3) + sos + std::string(40, '\x12'),
       false},
      {"PngSignature", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) + Sof0With(3), false},
      {"GifSignature", std::string("GIF89a") + Sof0With(3), false},
      {"Empty", "", false},
      {"OneByte", Bytes({0xFF}), false},
      {"OnlyStartOfImage", kSoi, false},
      {"FillBytesEndTheSearch", kSoi + Bytes({0xFF, 0xFF}) + Sof0With(3), false},
      {"FillByteBeforeFrameHeader", kSoi + Bytes({0xFF}) + Sof0With(3), false},
      {"EndOfImageEndsTheSearch", kSoi + Bytes({0xFF, 0xD9}) + Sof0With(3), false},
      // A page needs both sides, and readers show only 8-bit samples.
      {"ZeroWidthAndHeightRefused", kSoi + FrameHeader(0xFFC0, 0, 0, 3), false},
      {"ZeroWidthRefused", kSoi + FrameHeader(0xFFC0, 0, 480, 3), false},
      {"ZeroHeightRefused", kSoi + FrameHeader(0xFFC2, 640, 0, 4), false},
      {"TwelveBitProgressiveRefused", kSoi + Bytes({0xFF, 0xC2, 0x00, 0x11, 0x0C, 0x01, 0xE0, 0x02, 0x80, 0x03}),
       false},
      {"SmallestSize", kSoi + FrameHeader(0xFFC0, 1, 1, 3), true, 1, 1, false},
      {"LargestSize", kSoi + FrameHeader(0xFFC0, 65535, 65535, 3), true, 65535, 65535, false},
      // Any 16-bit value counts as a marker, whatever its first byte.
      {"MarkerWithoutFFPrefix", kSoi + Bytes({0x12, 0x34, 0x00, 0x04, 0xAA, 0xBB}) + Sof0With(3), true, 640, 480,
       false},
      // Length 0 steps back over its own two bytes, which are then read as a
      // marker (0x0000) whose length 2 leads to the frame header.
      {"LengthZeroStepsBackTwo", kSoi + Bytes({0xAB, 0xCD, 0x00, 0x00, 0x00, 0x02}) + Sof0With(3), true, 640, 480,
       false},
      // Length 1 steps back one byte: the marker read next is 01 FF, length 2.
      {"LengthOneStepsBackOne", kSoi + Bytes({0xAB, 0xCD, 0x00, 0x01, 0xFF, 0x00, 0x02}) + Sof0With(3), true, 640, 480,
       false},
      {"FrameHeaderCutShort", kSoi + Sof0With(3).substr(0, 8), false},
      {"SegmentLengthPastTheEnd", kSoi + Bytes({0xFF, 0xE0, 0x7F, 0xFF}) + "JFIF" + Sof0With(3), false},
      {"ExifThumbnailIsNotTheImage", kSoi + ExifWithThumbnail() + dqt + FrameHeader(0xFFC0, 4000, 3000, 3), true, 4000,
       3000, false},
  };
}

// Test lists and failure messages show a row by its name, not its bytes.
void PrintTo(const TProbeCase& c, std::ostream* os) { *os << c.Name; }

class ProbeTable : public ::testing::TestWithParam<TProbeCase> {};

TEST_P(ProbeTable, MemoryAndFileGiveTheSameAnswer) {
  const TProbeCase& c = GetParam();
  TTempDir dir;
  WriteFile(dir / "image.jpg", c.Bytes);

  int32_t width = -1, height = -1;
  bool cmyk = !c.IsCmyk;
  EXPECT_EQ(
      ReadJpegInfoFromBytes(reinterpret_cast<const uint8_t*>(c.Bytes.data()), c.Bytes.size(), width, height, cmyk),
      c.Accepted);
  int32_t fileWidth = -1, fileHeight = -1;
  bool fileCmyk = !c.IsCmyk;
  EXPECT_EQ(ReadJpegInfo(dir / "image.jpg", fileWidth, fileHeight, fileCmyk), c.Accepted);
  if (c.Accepted) {
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);
    EXPECT_EQ(cmyk, c.IsCmyk);
    EXPECT_EQ(fileWidth, c.Width);
    EXPECT_EQ(fileHeight, c.Height);
    EXPECT_EQ(fileCmyk, c.IsCmyk);
  } else {
    // On refusal the colour model is left as the caller had it.
    EXPECT_EQ(cmyk, !c.IsCmyk);
    EXPECT_EQ(fileCmyk, !c.IsCmyk);
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, ProbeTable, ::testing::ValuesIn(ProbeCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The first block of the file is read at once and the rest on demand: a frame
// header lying across that boundary must read the same at every offset.
TEST(Probe, FrameHeaderAcrossTheFirstBlockBoundary) {
  TTempDir dir;
  for (size_t comment = 16370; comment <= 16392; ++comment) {
    std::string bytes = kSoi + Segment(0xFFFE, std::string(comment, 'c')) + FrameHeader(0xFFC2, 1234, 4321, 4);
    WriteFile(dir / "image.jpg", bytes);
    int32_t width = 0, height = 0;
    bool cmyk = false;
    ASSERT_TRUE(ReadJpegInfo(dir / "image.jpg", width, height, cmyk)) << comment;
    EXPECT_EQ(width, 1234) << comment;
    EXPECT_EQ(height, 4321) << comment;
    EXPECT_TRUE(cmyk) << comment;
  }
}

// Files written by other encoders, with the answer worked out from their bytes.
struct TSharedFileCase {
  const char* File;
  bool Accepted;
  int32_t Width = 0;
  int32_t Height = 0;
  bool IsCmyk = false;
};

void PrintTo(const TSharedFileCase& c, std::ostream* os) { *os << c.File; }

class SharedFiles : public ::testing::TestWithParam<TSharedFileCase> {};

TEST_P(SharedFiles, AnswerFollowsTheBytes) {
  const TSharedFileCase& c = GetParam();
  int32_t width = -1, height = -1;
  bool cmyk = false;
  ASSERT_EQ(ReadJpegInfo(TestData(c.File), width, height, cmyk), c.Accepted);
  if (c.Accepted) {
    EXPECT_EQ(width, c.Width);
    EXPECT_EQ(height, c.Height);
    EXPECT_EQ(cmyk, c.IsCmyk);
  }
}

INSTANTIATE_TEST_SUITE_P(OtherEncoders, SharedFiles,
                         ::testing::Values(TSharedFileCase{"baseline-420.jpg", true, 227, 149, false},
                                           TSharedFileCase{"progressive-comment.jpg", true, 115, 48, false},
                                           TSharedFileCase{"cmyk-adobe.jpg", true, 115, 48, true},
                                           // SOF9 and SOF1 are skipped; the search then runs through the
                                           // coded data and off the end of the file without meeting an
                                           // accepted marker.
                                           TSharedFileCase{"arithmetic-sof9.jpg", false},
                                           TSharedFileCase{"extended-12bit-sof1.jpg", false}),
                         [](const auto& info) {
                           std::string name = info.param.File;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(Probe, PathsThatAreNotRegularFilesAreRefusedWithoutBlocking) {
  TTempDir dir;
  WriteFile(dir / "good.jpg", kSoi + Sof0With(3));
  ASSERT_EQ(mkfifo((dir / "fifo.jpg").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.jpg");
  std::filesystem::create_symlink(dir / "good.jpg", dir / "link.jpg");
  std::filesystem::create_symlink(dir / "fifo.jpg", dir / "link-to-fifo.jpg");

  struct {
    std::string Path;
    bool Accepted;
  } cases[] = {
      {dir / "good.jpg", true},
      {dir / "link.jpg", true},
      {dir / "fifo.jpg", false},
      {dir / "link-to-fifo.jpg", false},
      {dir / "folder.jpg", false},
      {dir / "missing.jpg", false},
      {"", false},
      {"/dev/null", false},
  };
  for (const auto& c : cases) {
    int32_t width = 0, height = 0;
    bool cmyk = false;
    EXPECT_EQ(ReadJpegInfo(c.Path, width, height, cmyk), c.Accepted) << c.Path;
  }
}

// The search step by step, two bytes per marker of 0 with length 0, as it
// went before runs of zeros were passed in one step.
bool SteppingSearch(const std::string& bytes, int32_t& width, int32_t& height) {
  auto word = [&](uint64_t at, uint16_t& value) {
    if (at + 2 > bytes.size()) return false;
    value = static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
    return true;
  };
  uint16_t value;
  if (!word(0, value) || value != 0xFFD8) return false;
  for (uint64_t at = 2;;) {
    uint16_t marker, length;
    if (!word(at, marker)) return false;
    at += 2;
    if (marker == 0xFFC0 || marker == 0xFFC2) {
      uint16_t h, w;
      if (at + 8 > bytes.size() || !word(at + 3, h) || !word(at + 5, w)) return false;
      height = h;
      width = w;
      const int components = static_cast<uint8_t>(bytes[at + 7]);
      return bytes[at + 2] == 8 && w != 0 && h != 0 && (components == 3 || components == 4);
    }
    if (marker == 0xFFFF || marker == 0xFFD9) return false;
    if (!word(at, length)) return false;
    at += length;
  }
}

TEST(Probe, RunsOfZerosGiveTheSameAnswerAsSteppingThroughThem) {
  TTempDir dir;
  const std::string prefixes[] = {kSoi, kSoi + Segment(0xFFE0, "abc")};
  const std::string tails[] = {
      "",
      Sof0With(3),
      Bytes({0x02}) + Sof0With(3),
      Bytes({0x00, 0x02}) + Sof0With(3),
      Bytes({0x00, 0x00, 0x02}) + Sof0With(4),
      Bytes({0x04}) + Sof0With(3),
      Bytes({0xFF, 0xD9}),
      Bytes({0x01}),
  };
  for (const std::string& prefix : prefixes) {
    for (size_t zeros = 0; zeros <= 13; ++zeros) {
      for (const std::string& tail : tails) {
        const std::string bytes = prefix + std::string(zeros, '\0') + tail;
        SCOPED_TRACE("prefix " + std::to_string(prefix.size()) + ", zeros " + std::to_string(zeros) + ", tail " +
                     std::to_string(tail.size()));
        int32_t expectedWidth = -1, expectedHeight = -1;
        const bool expected = SteppingSearch(bytes, expectedWidth, expectedHeight);
        int32_t width = -1, height = -1;
        bool cmyk = false;
        EXPECT_EQ(
            ReadJpegInfoFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width, height, cmyk),
            expected);
        WriteFile(dir / "image.jpg", bytes);
        int32_t fileWidth = -1, fileHeight = -1;
        EXPECT_EQ(ReadJpegInfo(dir / "image.jpg", fileWidth, fileHeight, cmyk), expected);
        if (expected) {
          EXPECT_EQ(width, expectedWidth);
          EXPECT_EQ(height, expectedHeight);
          EXPECT_EQ(fileWidth, expectedWidth);
          EXPECT_EQ(fileHeight, expectedHeight);
        }
      }
    }
  }
}

TEST(Probe, SwapWordExchangesTheBytes) {
  EXPECT_EQ(pdfassembly::SwapWord(0xD8FF), 0xFFD8);
  EXPECT_EQ(pdfassembly::SwapWord(0x1200), 0x0012);
}

// ---- What the reader learns beyond the probe's answer.

TJpegHeader ReadHeader(const std::string& bytes) {
  return pdfassembly::ReadJpegHeader(TMemoryBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Little-endian EXIF data whose IFD0 (one orientation entry) links to an IFD1
// naming a thumbnail by tags 0x0201 (offset) and 0x0202 (length) of the given
// type; the thumbnail's bytes follow IFD1, 56 bytes into the TIFF structure.
std::string ExifNamingThumbnail(const std::string& thumbnail, uint16_t type, bool withLength = true,
                                uint32_t lengthStated = 0) {
  const TTiffBytes tiff(false);
  const uint32_t length = lengthStated != 0 ? lengthStated : static_cast<uint32_t>(thumbnail.size());
  std::string bytes = tiff.Header(8);
  bytes += tiff.Short(1) + tiff.Entry(kOrientationTag, kShortType, 6) + tiff.Long(26);
  bytes += tiff.Short(withLength ? 2 : 1) + tiff.Entry(0x0201, type, 56);
  if (withLength) bytes += tiff.Entry(0x0202, type, length);
  bytes += tiff.Long(0);
  bytes.resize(56, '\0');
  return ExifSignature() + bytes + thumbnail;
}

struct TThumbnailCase {
  const char* Name;
  std::string Exif;  // the APP1 data
  bool Found;
};

void PrintTo(const TThumbnailCase& c, std::ostream* os) { *os << c.Name; }

class Thumbnail : public ::testing::TestWithParam<TThumbnailCase> {};

// The thumbnail's place is counted from the file's first byte: the APP1 data
// begins at byte 6, the TIFF structure 6 bytes later, the thumbnail 56 after.
TEST_P(Thumbnail, PlaceIsNamedByIfd1) {
  const TThumbnailCase& c = GetParam();
  const std::string thumbnail = JpegFile(16, 12, 3, 100);
  const std::string file = kSoi + Segment(0xFFE1, c.Exif) + Sof0With(3);
  const TJpegHeader outcome = ReadHeader(file);
  EXPECT_EQ(outcome.Verdict, pdfassembly::TProbeVerdict::Accepted);
  EXPECT_EQ(outcome.Orientation, 6);
  ASSERT_EQ(outcome.Thumbnail.has_value(), c.Found);
  if (c.Found) {
    EXPECT_EQ(outcome.Thumbnail->Offset, 6u + 6u + 56u);
    EXPECT_EQ(file.substr(outcome.Thumbnail->Offset, outcome.Thumbnail->Length), thumbnail);
  }
}

const std::string kThumbnail = JpegFile(16, 12, 3, 100);

INSTANTIATE_TEST_SUITE_P(
    Exif, Thumbnail,
    ::testing::Values(TThumbnailCase{"LongEntries", ExifNamingThumbnail(kThumbnail, 4), true},
                      TThumbnailCase{"ShortEntries", ExifNamingThumbnail(kThumbnail, 3), true},
                      TThumbnailCase{"NoLength", ExifNamingThumbnail(kThumbnail, 4, false), false},
                      TThumbnailCase{"PastTheSegment", ExifNamingThumbnail(kThumbnail, 4, true, 101), false},
                      TThumbnailCase{"NotAJpegStream", ExifNamingThumbnail("GIF89a" + kThumbnail.substr(6), 4), false},
                      TThumbnailCase{"TooShort", ExifNamingThumbnail(kThumbnail.substr(0, 3), 4), false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A colour profile in APP2 chunks before the frame header.
struct TProfileCase {
  const char* Name;
  std::string Segments;  // the APP2 segments, before a frame header
  int Components;
  std::string Profile;       // the profile read back; empty when there is none
  std::string After = {};    // segments after the frame header
  std::string Problem = {};  // part of why the chunks make no profile
};

void PrintTo(const TProfileCase& c, std::ostream* os) { *os << c.Name; }

std::string Chunk(int sequence, int count, const std::string& data) {
  return Segment(0xFFE2,
                 std::string("ICC_PROFILE\0", 12) + static_cast<char>(sequence) + static_cast<char>(count) + data);
}

// profile with bytes from `at` replaced by field.
std::string With(std::string profile, size_t at, const std::string& field) {
  return profile.replace(at, field.size(), field);
}

// profile with a tag table of tags, each a signature, an offset and a size.
std::string WithTags(const std::string& profile, uint32_t count,
                     const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& tags) {
  auto be32 = [](uint32_t v) { return Word(static_cast<uint16_t>(v >> 16)) + Word(static_cast<uint16_t>(v)); };
  std::string table = be32(count);
  for (const auto& [signature, offset, size] : tags) table += signature + be32(offset) + be32(size);
  return With(profile, 128, table);
}

std::vector<TProfileCase> ProfileCases() {
  const std::string rgb = IccProfile("RGB ", 300);
  const std::string cmyk = IccProfile("CMYK", 300);
  const std::string smallest = IccProfile("RGB ", 132);
  std::string wrongSize = rgb;
  wrongSize[3] = 1;
  const std::string fourteenTags = WithTags(rgb, 14, std::vector(14, std::tuple{std::string("desc"), 0u, 300u}));
  const std::string lastByteTag = WithTags(rgb, 1, {{"rXYZ", 299, 1}});
  const std::string version4 = With(rgb, 8, "\x04\x30");
  const std::string input = With(rgb, 12, "scnr"), output = With(cmyk, 12, "prtr"), space = With(rgb, 12, "spac");
  return {
      {"OneChunk", IccSegments(rgb), 3, rgb},
      {"ThreeChunks", IccSegments(rgb, 3), 3, rgb},
      {"ChunksOutOfOrder", Chunk(2, 2, rgb.substr(100)) + Chunk(1, 2, rgb.substr(0, 100)), 3, rgb},
      {"AmongOtherApp2", Segment(0xFFE2, "FPXR\0abc") + IccSegments(rgb, 2), 3, rgb},
      {"Smallest", IccSegments(smallest), 3, smallest},
      {"CmykForFourComponents", IccSegments(cmyk, 2), 4, cmyk},
      {"CmykForThreeComponents", IccSegments(cmyk), 3, ""},
      {"RgbForFourComponents", IccSegments(rgb), 4, ""},
      {"ShorterThanItsTagCount", IccSegments(IccProfile("RGB ", 131)), 3, "", {}, "too short"},
      {"SizeFieldDisagrees", IccSegments(wrongSize), 3, "", {}, "its header gives 257 bytes, its chunks hold 300"},
      // The structure readers need: signature, version, device class, tags.
      {"Version4", IccSegments(version4), 3, version4},
      {"InputClass", IccSegments(input), 3, input},
      {"OutputClass", IccSegments(output), 4, output},
      {"ColourSpaceClass", IccSegments(space), 3, space},
      {"TagTableFillsTheProfile", IccSegments(fourteenTags), 3, fourteenTags},
      {"TagEndsAtTheLastByte", IccSegments(lastByteTag), 3, lastByteTag},
      {"JunkBody", IccSegments(With(std::string(300, 'p'), 0, rgb.substr(0, 20))), 3, "", {}, "'acsp'"},
      {"NoSignature", IccSegments(With(rgb, 36, "ascp")), 3, "", {}, "'acsp'"},
      {"Version5", IccSegments(With(rgb, 8, "\x05")), 3, "", {}, "version 5"},
      {"Version3", IccSegments(With(rgb, 8, "\x03")), 3, "", {}, "version 3"},
      {"DeviceLink", IccSegments(With(rgb, 12, "link")), 3, "", {}, "device class 'link'"},
      {"Abstract", IccSegments(With(rgb, 12, "abst")), 3, "", {}, "device class 'abst'"},
      {"NamedColour", IccSegments(With(rgb, 12, "nmcl")), 3, "", {}, "device class 'nmcl'"},
      {"GreyColourSpace", IccSegments(IccProfile("GRAY", 300)), 3, "", {}, "colour space 'GRAY'"},
      {"TagCountOfAllOnes", IccSegments(With(rgb, 128, "\xFF\xFF\xFF\xFF")), 3, "", {}, "tag table of 4294967295 tags"},
      {"TagTableOneTooMany", IccSegments(WithTags(rgb, 15, {})), 3, "", {}, "tag table of 15 tags"},
      {"TagPastTheEnd", IccSegments(WithTags(rgb, 1, {{"rXYZ", 299, 2}})), 3, "", {}, "tag 'rXYZ'"},
      {"TagOffsetPastTheEnd",
       IccSegments(WithTags(rgb, 2, {{"desc", 200, 4}, {"wtpt", 0xFFFFFFF0, 0x20}})),
       3,
       "",
       {},
       "tag 'wtpt'"},
      {"CountsDisagree", Chunk(1, 2, rgb.substr(0, 100)) + Chunk(2, 3, rgb.substr(100)), 3, ""},
      {"SequenceTwice", Chunk(1, 2, rgb.substr(0, 100)) + Chunk(1, 2, rgb.substr(100)), 3, ""},
      {"ChunkMissing", Chunk(1, 3, rgb.substr(0, 100)) + Chunk(2, 3, rgb.substr(100)), 3, ""},
      {"SequenceZero", Chunk(0, 1, rgb), 3, ""},
      {"CountZero", Chunk(1, 0, rgb), 3, ""},
      {"OnlyAfterTheFrameHeader", "", 3, "", IccSegments(rgb)},
  };
}

class Profile : public ::testing::TestWithParam<TProfileCase> {};

TEST_P(Profile, IsReadOnlyWhenValid) {
  const TProfileCase& c = GetParam();
  const std::string file =
      kSoi + c.Segments + FrameHeader(0xFFC0, 64, 48, static_cast<uint8_t>(c.Components)) + c.After;
  const TJpegHeader outcome = ReadHeader(file);
  ASSERT_EQ(outcome.Verdict, pdfassembly::TProbeVerdict::Accepted);
  ASSERT_EQ(outcome.Profile.has_value(), !c.Profile.empty()) << outcome.ProfileReason;
  EXPECT_NE(outcome.ProfileReason.find(c.Problem), std::string::npos) << outcome.ProfileReason;
  if (!outcome.Profile) return;
  EXPECT_EQ(outcome.Profile->Size, c.Profile.size());
  std::string joined(c.Profile.size(), '\0');
  const TMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  ASSERT_TRUE(pdfassembly::ReadProfileBytes(bytes, *outcome.Profile, 0, joined.data(), joined.size()));
  EXPECT_EQ(joined, c.Profile);
}

INSTANTIATE_TEST_SUITE_P(App2Chunks, Profile, ::testing::ValuesIn(ProfileCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Profile, HashFollowsTheBytesNotTheChunks) {
  const std::string rgb = IccProfile("RGB ", 300);
  auto hash = [](const std::string& segments) {
    return ReadHeader(kSoi + segments + Sof0With(3)).Profile.value_or(pdfassembly::TIccProfile{}).Hash;
  };
  EXPECT_EQ(hash(IccSegments(rgb)), hash(IccSegments(rgb, 4)));
  EXPECT_NE(hash(IccSegments(rgb)), hash(IccSegments(IccProfile("RGB ", 300, 'q'))));
}

// Where the image data begins: the marker walk from the frame header's end
// to the first whole start-of-scan segment; and where it ends.
struct TImageDataCase {
  const char* Name;
  std::string AfterFrame;
  bool Found;
  size_t Start = 0;  // counted from the frame header's end
  size_t End = 0;    // the same; 0: no end-of-image marker
};

void PrintTo(const TImageDataCase& c, std::ostream* os) { *os << c.Name; }

class ImageData : public ::testing::TestWithParam<TImageDataCase> {};

TEST_P(ImageData, BeginsAfterTheFirstWholeScanHeader) {
  const TImageDataCase& c = GetParam();
  const std::string header = JpegHeader(64, 48, 3);
  const std::string file = header + c.AfterFrame;
  const TMemoryBytes bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const TJpegHeader outcome = pdfassembly::ReadJpegHeader(bytes);
  ASSERT_EQ(outcome.Verdict, pdfassembly::TProbeVerdict::Accepted);
  EXPECT_EQ(outcome.FrameEnd, header.size());
  const std::optional<pdfassembly::TImageData> data = pdfassembly::FindImageData(bytes, outcome.FrameEnd);
  ASSERT_EQ(data.has_value(), c.Found);
  if (!data) return;
  EXPECT_EQ(data->Start, header.size() + c.Start);
  EXPECT_EQ(data->End, c.End == 0 ? 0 : header.size() + c.End);
}

const std::string kScan = ScanHeader();  // 14 bytes
const std::string kData = std::string(50, '\x55');
const std::string kEnd = Bytes({0xFF, 0xD9});

INSTANTIATE_TEST_SUITE_P(
    Walks, ImageData,
    ::testing::Values(TImageDataCase{"ScanRightAfterTheFrame", kScan + kData + kEnd, true, 14, 66},
                      TImageDataCase{"TablesThenScan",
                                     Segment(0xFFDB, std::string(65, '\1')) + Segment(0xFFC4, "abc") + kScan + kEnd,
                                     true, 69 + 7 + 14, 69 + 7 + 14 + 2},
                      TImageDataCase{"FillBytesBeforeTheScan", Bytes({0xFF, 0xFF, 0xFF}) + kScan + kEnd, true, 17, 19},
                      TImageDataCase{"RestartMarkerStandsAlone", Bytes({0xFF, 0xD3}) + kScan + kEnd, true, 16, 18},
                      TImageDataCase{"TemStandsAlone", Bytes({0xFF, 0x01}) + kScan + kEnd, true, 16, 18},
                      TImageDataCase{"DataAfterTheEndMarker", kScan + kData + kEnd + "video", true, 14, 66},
                      TImageDataCase{"NothingAfterTheScanHeader", kScan, true, 14, 0},
                      TImageDataCase{"OnlyTheEndMarkerAfterTheScanHeader", kScan + kEnd, true, 14, 16},
                      TImageDataCase{"NothingAfterTheFrame", "", false},
                      TImageDataCase{"EndOfImageFirst", kEnd + kScan + kEnd, false},
                      TImageDataCase{"NotAMarker", "\x12" + kScan + kEnd, false},
                      TImageDataCase{"ScanHeaderCutShort", kScan.substr(0, 13), false},
                      TImageDataCase{"OnlyFillBytes", Bytes({0xFF, 0xFF}), false},
                      TImageDataCase{"LengthBelowTwo", Bytes({0xFF, 0xDB, 0x00, 0x01}) + kScan + kEnd, false},
                      TImageDataCase{"SegmentPastTheEnd", Bytes({0xFF, 0xDB, 0x7F, 0xFF}) + kScan + kEnd, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
