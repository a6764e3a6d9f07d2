// SPDX-License-Identifier: MIT
// The preview's decisions, with a decoder of the test's own: which file it
// decodes at all, when the EXIF thumbnail stands in, how the picture turns,
// that the file is read as the decoder goes (never whole beforehand), and
// that an abandoned decode stops reading.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "testsupport/exif_bytes.h"
#include "testsupport/jpeg_bytes.h"
#include "windowlogic/preview_decode.h"

namespace {

using windowlogic::TJpegStream;
using windowlogic::TPixelSize;
using windowlogic::TPreviewPicture;

// File bytes in memory that count what is read of them.
class TCountedBytes final : public pdfassembly::TByteSource {
 public:
  TCountedBytes(std::string bytes, size_t* read) : bytes_(std::move(bytes)), read_(read) {}
  bool ReadAt(uint64_t position, void* out, size_t count) const override {
    if (position > bytes_.size() || count > bytes_.size() - position) return false;
    std::memcpy(out, bytes_.data() + position, count);
    *read_ += count;
    return true;
  }
  uint64_t Size() const override { return bytes_.size(); }

 private:
  std::string bytes_;
  size_t* read_;
};

// A JPEG file of `width` x `height` with an EXIF block giving `orientation`
// and, when `thumbnail` is not empty, that thumbnail, then a mebibyte of
// image data that only a decode reads.
std::string Photo(uint16_t width, uint16_t height, uint16_t orientation = 1, const std::string& thumbnail = {}) {
  const std::string header = testsupport::JpegHeader(width, height, 3);
  return testsupport::WithExif(header, {.Orientation = orientation, .Thumbnail = thumbnail}) +
         std::string(size_t{1} << 20, '\0');
}

// Decodes like a JPEG decoder that reads a stream front to back in pieces:
// the size is the frame header's, and every pixel holds the stored width, so
// that the test sees which stream was decoded.
class TFakeDecoder final : public windowlogic::TPreviewDecoder {
 public:
  explicit TFakeDecoder(const size_t* fileRead) : fileRead_(fileRead) {}

  TPixelSize SizeOf(const TJpegStream& stream) override {
    const std::string bytes = ReadAll(stream, 4096);
    const pdfassembly::TJpegHeader header = pdfassembly::ReadJpegHeader(
        pdfassembly::TMemoryBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (header.Verdict != pdfassembly::TProbeVerdict::Accepted) return {};
    return {*header.Width, *header.Height};
  }

  TPreviewPicture Decode(const TJpegStream& stream, TPixelSize bound) override {
    if (readBeforeFirstDecode == size_t(-1)) readBeforeFirstDecode = *fileRead_;
    const TPixelSize stored = SizeOf(stream);
    if (stored.Empty()) return {};
    ReadAll(stream, stream.Size());
    TPreviewPicture picture;
    picture.Size = windowlogic::FitInside(stored, bound);
    picture.Pixels.assign(size_t(picture.Size.Width) * size_t(picture.Size.Height), uint32_t(stored.Width));
    return picture;
  }

  size_t readBeforeFirstDecode = size_t(-1);  // of the file, by the preview itself
  size_t decodeReads = 0;                     // reads that gave bytes
  std::function<void()> afterRead;            // called after each of them

 private:
  // Up to `limit` bytes of the stream, in pieces of 16 KiB, as far as the stream gives them.
  std::string ReadAll(const TJpegStream& stream, uint64_t limit) {
    std::string bytes;
    char piece[16384];
    while (bytes.size() < limit) {
      const size_t read =
          stream.Read(bytes.size(), piece, size_t(std::min<uint64_t>(sizeof piece, limit - bytes.size())));
      if (read == 0) break;
      bytes.append(piece, read);
      ++decodeReads;
      if (afterRead) afterRead();
    }
    return bytes;
  }

  const size_t* fileRead_;
};

struct TCase {
  const char* what;
  std::string file;  // empty: the file could not be opened
  TPixelSize shown;  // empty: nothing shown
  uint32_t decodedWidth = 0;
};

TEST(PreviewDecode, DecodesOnlyWhatStartsAsJpegAndLetsTheThumbnailStandInWithThePhotosProportions) {
  const std::string thumbnail43 = testsupport::JpegHeader(160, 120, 3);
  const TCase cases[] = {
      {"a photo shrunk to the bound", Photo(4000, 3000), {400, 300}, 4000},
      {"a small photo kept as it is", Photo(200, 100), {200, 100}, 200},
      {"turned a quarter: taller than wide", Photo(4000, 3000, 6), {300, 400}, 4000},
      {"turned half: as wide as stored", Photo(4000, 3000, 3), {400, 300}, 4000},
      {"a thumbnail of its proportions stands in", Photo(4000, 3000, 1, thumbnail43), {160, 120}, 160},
      {"the thumbnail turns with the photo", Photo(4000, 3000, 8, thumbnail43), {120, 160}, 160},
      {"a square thumbnail of a 4:3 photo does not",
       Photo(4000, 3000, 1, testsupport::JpegHeader(120, 120, 3)),
       {400, 300},
       4000},
      {"a thumbnail the decoder cannot read leaves the photo",
       Photo(4000, 3000, 1, std::string("\xFF\xD8\xFF\xE0 garbage", 12)),
       {400, 300},
       4000},
      {"not a JPEG file", std::string("GIF89a") + std::string(100, '\0'), {}},
      {"only a JPEG file's first bytes", std::string("\xFF\xD8\xFF", 3), {}},
      {"an empty file", std::string(), {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    size_t fileRead = 0;
    TFakeDecoder decoder(&fileRead);
    const TPreviewPicture shown = windowlogic::DecodePreview(
        std::unique_ptr<pdfassembly::TByteSource>(std::make_unique<TCountedBytes>(c.file, &fileRead)), decoder,
        {400, 400}, [] { return false; });
    EXPECT_EQ(shown.Size, c.shown);
    if (shown.Empty()) continue;
    EXPECT_EQ(shown.At(0, 0), c.decodedWidth);
    // The preview itself reads the header only; the photo's data is the decoder's to read.
    EXPECT_LT(decoder.readBeforeFirstDecode, size_t{64} << 10);
  }
}

TEST(PreviewDecode, AFileThatDidNotOpenShowsNothing) {
  size_t fileRead = 0;
  TFakeDecoder decoder(&fileRead);
  const platform::TFailure notOpened = platform::Failure(platform::TFailureKind::NotRegular, "not a regular file");
  EXPECT_TRUE(windowlogic::DecodePreview(notOpened, decoder, {400, 400}, [] { return false; }).Empty());
  EXPECT_EQ(decoder.decodeReads, 0u);  // the decoder was never asked
}

TEST(PreviewDecode, AnAbandonedDecodeStopsReadingAndShowsNothing) {
  struct Case {
    const char* what;
    size_t abandonAfterReads;  // of the decoder; never when SIZE_MAX
    bool shown;
    size_t mostReads;
  };
  const Case cases[] = {
      {"never abandoned", size_t(-1), true, size_t(-1)},
      {"abandoned before the decode", 0, false, 0},
      {"abandoned after three pieces", 3, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t fileRead = 0;
    TFakeDecoder decoder(&fileRead);
    bool abandoned = c.abandonAfterReads == 0;
    decoder.afterRead = [&] { abandoned = abandoned || decoder.decodeReads >= c.abandonAfterReads; };
    const TPreviewPicture shown = windowlogic::DecodePreview(
        std::unique_ptr<pdfassembly::TByteSource>(std::make_unique<TCountedBytes>(Photo(4000, 3000), &fileRead)),
        decoder, {400, 400}, [&] { return abandoned; });
    EXPECT_EQ(!shown.Empty(), c.shown);
    if (c.shown) EXPECT_GT(decoder.decodeReads, 60u);  // the whole mebibyte, 16 KiB at a time
    else EXPECT_LE(decoder.decodeReads, c.mostReads);
  }
}

TEST(PreviewPicture, TurnsAsThePageShowsEachOrientation) {
  // A picture two pixels wide and one high: 1 on the left, 2 on the right.
  const TPreviewPicture stored{{2, 1}, {1, 2}};
  struct Case {
    int32_t orientation;
    TPixelSize size;
    std::vector<uint32_t> pixels;  // row after row from the top
  };
  const Case cases[] = {
      {1, {2, 1}, {1, 2}}, {2, {2, 1}, {2, 1}}, {3, {2, 1}, {2, 1}}, {4, {2, 1}, {1, 2}}, {5, {1, 2}, {1, 2}},
      {6, {1, 2}, {1, 2}}, {7, {1, 2}, {2, 1}}, {8, {1, 2}, {2, 1}}, {0, {2, 1}, {1, 2}}, {9, {2, 1}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    const TPreviewPicture turned = windowlogic::Turned(stored, c.orientation);
    EXPECT_EQ(turned.Size, c.size);
    EXPECT_EQ(turned.Pixels, c.pixels);
  }
}

}  // namespace
