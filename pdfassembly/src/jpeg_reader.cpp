// SPDX-License-Identifier: MIT
// The JPEG header reader: from the start-of-image marker through the marker
// segments to the first baseline or progressive frame header, and from there
// to the first scan header. The segments it passes give the EXIF orientation,
// the thumbnail, the colour profile and, when asked, the resolution and the
// date taken.
#include "pdfassembly/jpeg_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "exif_reader.h"
#include "frame_kinds.h"
#include "icc_chunks.h"

namespace pdfassembly {
namespace {

constexpr uint16_t kStartOfImage = 0xFFD8;
constexpr uint16_t kBaselineFrame = 0xFFC0;     // SOF0
constexpr uint16_t kProgressiveFrame = 0xFFC2;  // SOF2
constexpr uint16_t kEndOfImage = 0xFFD9;
constexpr uint16_t kFillBytes = 0xFFFF;
constexpr uint16_t kApp0 = 0xFFE0;   // JFIF
constexpr uint16_t kApp1 = 0xFFE1;   // EXIF, XMP and other metadata
constexpr uint16_t kApp2 = 0xFFE2;   // ICC profile chunks, among others
constexpr uint16_t kApp14 = 0xFFEE;  // Adobe's colour transform
constexpr uint8_t kStartOfScan = 0xDA;
constexpr std::string_view kJfifSignature{"JFIF\0", 5};
// Metadata lies near the start: segments that begin further on are not asked
// for the resolution or the date.
constexpr uint64_t kMetadataLimit = 1024 * 1024;

// Reads a big-endian 16-bit value.
bool ReadWord(const TByteSource& bytes, uint64_t position, uint16_t& value) {
  uint8_t raw[2];
  if (!bytes.ReadAt(position, raw, sizeof raw)) return false;
  value = static_cast<uint16_t>(raw[0] << 8 | raw[1]);
  return true;
}

// The data of the segment whose length bytes lie at lengthPosition.
class TSegmentDataIn final : public TSegmentData {
 public:
  TSegmentDataIn(const TByteSource& bytes, uint64_t lengthPosition, uint16_t length)
      : bytes_(bytes), start_(lengthPosition + 2), size_(length < 2 ? 0 : length - 2) {}
  uint64_t Start() const { return start_; }
  uint64_t Size() const override { return size_; }
  [[nodiscard]] bool ReadAt(uint64_t position, void* out, size_t count) const override {
    return bytes_.ReadAt(start_ + position, out, count);
  }
  // Whether count bytes from position lie inside the source, which may end
  // before the segment's length says.
  bool Holds(uint64_t position, uint64_t count) const {
    const uint64_t end = bytes_.Size();
    return start_ <= end && position <= end - start_ && count <= end - start_ - position;
  }

 private:
  const TByteSource& bytes_;
  uint64_t start_;
  uint64_t size_;
};

// The search ended without an accepted frame header. When it passed a frame
// header of a kind this program does not embed, that is the reason.
TJpegHeader Ended(TJpegHeader outcome, TProbeVerdict verdict) {
  outcome.Verdict = outcome.FrameMarker != 0 ? TProbeVerdict::UnacceptedFrame : verdict;
  return outcome;
}

// Four zero bytes at a marker's place read as marker 0 with length 0, which
// steps two bytes on; through a run of zeros from start to end (the first byte
// that is not zero) the search would go two bytes at a time. This gives the
// position where it would come out, in one step: the first one, counted in
// steps of two from start, with fewer than four zeros left.
uint64_t PastZeroRun(uint64_t start, uint64_t end) { return start + 2 * ((end - start - 4) / 2 + 1); }

// Reads the frame header whose marker ends just before position: the sample
// precision, the height, the width and the component count.
TJpegHeader ReadFrameHeader(const TByteSource& bytes, uint64_t position, TJpegHeader outcome) {
  uint16_t length = 0;
  ReadWord(bytes, position, length);
  outcome.FrameEnd = position + length;
  position += 2;  // the segment length
  uint8_t precision;
  uint16_t height, width;
  uint8_t components;
  if (!bytes.ReadAt(position, &precision, 1) || !ReadWord(bytes, position + 1, height)) {
    return Ended(outcome, TProbeVerdict::CutShort);
  }
  outcome.Height = height;
  if (!ReadWord(bytes, position + 3, width)) return Ended(outcome, TProbeVerdict::CutShort);
  outcome.Width = width;
  if (!bytes.ReadAt(position + 5, &components, 1)) return Ended(outcome, TProbeVerdict::CutShort);
  outcome.Precision = precision;
  outcome.Components = components;
  uint8_t ids[9];  // three components of three bytes, the id first
  outcome.RgbCoded =
      components == 3 && bytes.ReadAt(position + 6, ids, sizeof ids) && ids[0] == 'R' && ids[3] == 'G' && ids[6] == 'B';
  // Readers show only 8-bit DCT data, and a page needs both sides.
  if (precision != 8) outcome.Verdict = TProbeVerdict::SamplePrecision;
  else if (components != 3 && components != 4) outcome.Verdict = TProbeVerdict::ComponentCount;
  else if (width == 0 || height == 0) outcome.Verdict = TProbeVerdict::ZeroSize;
  else outcome.Verdict = TProbeVerdict::Accepted;
  return outcome;
}

// Whether the segment's data begins with signature.
bool SegmentStartsWith(const TSegmentDataIn& data, std::string_view signature) {
  char start[8];
  return signature.size() <= sizeof start && data.Size() >= signature.size() &&
         data.ReadAt(0, start, signature.size()) && signature == std::string_view(start, signature.size());
}

// Fills the orientation and thumbnail from EXIF facts.
void TakeOrientation(const TSegmentDataIn& data, const TExifFacts& facts, TJpegHeader& outcome) {
  outcome.Orientation = facts.Orientation;
  // A thumbnail is named only when all its bytes are there: a cut file's
  // segment may promise more than the file holds.
  if (facts.ThumbnailLength != 0 && data.Holds(facts.ThumbnailOffset, facts.ThumbnailLength)) {
    outcome.Thumbnail = TExifThumbnail{data.Start() + facts.ThumbnailOffset, facts.ThumbnailLength};
  }
}

// The density a JFIF segment states: after the signature and the two version
// bytes, the units (1 inch, 2 centimetre, 0 only an aspect ratio) and the
// densities across and down. Nothing when it states no resolution.
std::optional<TStatedResolution> JfifResolution(const TSegmentDataIn& data) {
  uint8_t jfif[12];
  if (data.Size() < sizeof jfif || !data.ReadAt(0, jfif, sizeof jfif)) return std::nullopt;
  const uint8_t units = jfif[7];
  if (units != 1 && units != 2) return std::nullopt;
  const double perUnit = units == 1 ? 1 : kCentimetresPerInch;
  return TStatedResolution{(jfif[8] << 8 | jfif[9]) * perUnit, (jfif[10] << 8 | jfif[11]) * perUnit};
}

// What the APP0 and APP1 segments the walk passes give: the EXIF orientation
// and thumbnail from the first EXIF block before the accepted frame header;
// when asked, the resolution and the date taken only from the metadata
// segments (see TJpegHeader::JfifResolution), from the first JFIF segment
// and the first EXIF block there that hold more than their signatures.
class TMetadataSegments {
 public:
  explicit TMetadataSegments(const TReadRequest& request)
      : request_(request), open_(request.Resolution || request.DateTaken) {}

  // Learns of every marker but the accepted frame headers, the end of the
  // image and fill bytes, which end the walk, with its segment's length:
  // the metadata segments end at the first frame header of another kind, a
  // scan header, a marker without its 0xFF, a length below 2 or 1 MiB.
  void Pass(uint64_t markerPosition, uint16_t marker, uint16_t length) {
    if (open_ && (markerPosition >= kMetadataLimit || (marker >> 8) != 0xFF || length < 2 ||
                  UnacceptedFrameKind(marker) != nullptr || marker == (0xFF00 | kStartOfScan))) {
      open_ = false;
    }
  }

  // A JFIF segment's density, when asked for.
  void ReadApp0(const TSegmentDataIn& data, TJpegHeader& outcome) {
    if (!open_ || jfifRead_ || !request_.Resolution || !Metadata(data, kJfifSignature)) return;
    jfifRead_ = true;
    outcome.JfifResolution = JfifResolution(data);
  }

  // An EXIF block's orientation and thumbnail, and what is asked for.
  void ReadApp1(const TSegmentDataIn& data, TJpegHeader& outcome) {
    const bool forMetadata = open_ && !exifMetadataRead_ && Metadata(data, kExifSignature);
    if (orientationRead_ && !forMetadata) return;
    const std::optional<TExifFacts> facts = ReadExif(data, forMetadata ? request_ : TReadRequest{});
    if (!facts) return;
    if (!orientationRead_) TakeOrientation(data, *facts, outcome);
    orientationRead_ = true;
    if (forMetadata) {
      exifMetadataRead_ = true;
      outcome.ExifResolution = facts->Resolution;
      outcome.DateTaken = facts->DateTaken;
    }
  }

 private:
  // Whether the segment lies wholly inside the source and holds more than
  // the signature, with which it begins.
  static bool Metadata(const TSegmentDataIn& data, std::string_view signature) {
    return data.Size() > signature.size() && data.Holds(0, data.Size()) && SegmentStartsWith(data, signature);
  }

  TReadRequest request_;
  bool open_;  // the metadata segments go on
  bool orientationRead_ = false;
  bool jfifRead_ = false;
  bool exifMetadataRead_ = false;
};

}  // namespace

// Each pass advances by at least two bytes, so the search ends at the end of
// the data.
TJpegHeader ReadJpegHeader(const TByteSource& bytes, const TReadRequest& request) {
  TJpegHeader outcome;
  TMetadataSegments metadata(request);
  bool transformNamed = false;  // a JFIF or Adobe segment came
  TIccChunkList iccChunks;
  uint16_t word;
  if (!ReadWord(bytes, 0, word) || word != kStartOfImage) return Ended(outcome, TProbeVerdict::NotJpeg);
  uint64_t position = 2;
  for (;;) {
    const uint64_t markerPosition = position;
    uint16_t marker;
    if (!ReadWord(bytes, position, marker)) return Ended(outcome, TProbeVerdict::CutShort);
    position += 2;
    if (marker == kBaselineFrame || marker == kProgressiveFrame) {
      outcome = ReadFrameHeader(bytes, position, outcome);
      // Either segment tells readers how the samples are coded.
      if (transformNamed) outcome.RgbCoded = false;
      if (outcome.Verdict == TProbeVerdict::Accepted) {
        platform::TResult<std::optional<TIccProfile>> profile = iccChunks.Profile(bytes, outcome.Components);
        if (profile) {
          outcome.Profile = std::move(*profile);
        } else {
          outcome.ProfileReason = profile.Failure().Reason;
        }
      }
      return outcome;
    }
    if (marker == kFillBytes) return Ended(outcome, TProbeVerdict::FillBytes);
    if (marker == kEndOfImage) return Ended(outcome, TProbeVerdict::EndOfImage);
    // A frame header of a kind not embedded is stepped over like any segment;
    // the first one is the reason when no accepted one follows.
    if (outcome.FrameMarker == 0 && UnacceptedFrameKind(marker) != nullptr) outcome.FrameMarker = marker;
    uint16_t length;
    if (!ReadWord(bytes, position, length)) return Ended(outcome, TProbeVerdict::CutShort);
    metadata.Pass(markerPosition, marker, length);
    if (marker == 0 && length == 0) {
      position = PastZeroRun(markerPosition, bytes.EndOfZeros(markerPosition));
      continue;
    }
    if (marker == kApp1) metadata.ReadApp1(TSegmentDataIn(bytes, position, length), outcome);
    if (marker == kApp2 && length >= 2) iccChunks.Add(bytes, position + 2, length - 2u);
    if (marker == kApp0) {
      const TSegmentDataIn data(bytes, position, length);
      if (SegmentStartsWith(data, kJfifSignature)) transformNamed = true;
      metadata.ReadApp0(data, outcome);
    }
    if (marker == kApp14 && SegmentStartsWith(TSegmentDataIn(bytes, position, length), "Adobe")) {
      transformNamed = true;
    }
    // The length counts its own two bytes, which have just been read.
    position += length;
  }
}

std::optional<TImageData> FindImageData(const TByteSource& bytes, uint64_t frameEnd) {
  const uint64_t size = bytes.Size();
  uint64_t position = frameEnd;
  for (;;) {
    uint8_t byte;
    if (!bytes.ReadAt(position, &byte, 1) || byte != 0xFF) return std::nullopt;
    // Fill bytes: any number of 0xFF before the marker's own byte.
    do {
      if (!bytes.ReadAt(++position, &byte, 1)) return std::nullopt;
    } while (byte == 0xFF);
    ++position;
    if (byte == static_cast<uint8_t>(kEndOfImage)) return std::nullopt;
    // Restart markers and TEM stand alone, without a length.
    if (byte == 0x01 || (byte >= 0xD0 && byte <= 0xD7)) continue;
    uint16_t length;
    if (!ReadWord(bytes, position, length) || length < 2) return std::nullopt;
    if (length > size - position) return std::nullopt;
    position += length;
    if (byte == kStartOfScan) {
      TImageData data{position, 0};
      // Nearly every photo ends with its end-of-image marker: two bytes tell.
      uint8_t last[2];
      if (size >= position + 2 && bytes.ReadAt(size - 2, last, 2) && last[0] == 0xFF &&
          last[1] == static_cast<uint8_t>(kEndOfImage)) {
        data.End = size;
      } else {
        data.End = FindEndOfImage(bytes, position);
      }
      return data;
    }
  }
}

}  // namespace pdfassembly
