// SPDX-License-Identifier: MIT
// The one reader of JPEG headers, over any bytes: the conversion's check, the
// header probe and the window's preview all learn from it a photo's pixel size,
// colour model, EXIF orientation and thumbnail, colour profile and where its
// image data begins; when asked, also the resolution and the date taken that
// its metadata states. It reads only through a byte source, so it knows
// nothing of files; no image data is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace pdfassembly {

// Bytes read at any position. A read that would reach past the end fails.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Copies count bytes from position to out; false when they cannot all be read.
  [[nodiscard]] virtual bool ReadAt(uint64_t position, void* out, size_t count) const = 0;
  // The number of bytes.
  virtual uint64_t Size() const = 0;
  // The position of the first byte at or after position that is not zero, or
  // Size() when there is none. This reads piece by piece; a source that can
  // skip zeros without reading them (the holes of a sparse file) does so.
  virtual uint64_t EndOfZeros(uint64_t position) const;
};

// Bytes already in memory.
class TMemoryBytes final : public TByteSource {
 public:
  TMemoryBytes(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool ReadAt(uint64_t position, void* out, size_t count) const override;
  uint64_t Size() const override { return size_; }
  uint64_t EndOfZeros(uint64_t position) const override;

 private:
  const uint8_t* data_;
  uint64_t size_;
};

// What the header search came to.
enum class TProbeVerdict {
  Accepted,            // a baseline or progressive frame of 3 or 4 components
  NotJpeg,             // no start-of-image marker at the start
  CutShort,            // the data ends inside the header
  ReadFailed,          // reading the file failed (ReadFailure says how)
  EndOfImage,          // the end-of-image marker came before any frame header
  FillBytes,           // fill bytes stood where a marker belongs
  UnacceptedFrame,     // only a frame type this program does not embed (FrameMarker)
  ComponentCount,      // a frame of Components components, not 3 or 4
  SamplePrecision,     // a frame of Precision bits per sample, not 8
  ZeroSize,            // a frame of width or height 0
  CutBeforeImageData,  // an accepted frame, but no whole scan header follows it
  NoEndOfImage,        // the image data ends without an end-of-image marker
};

// One APP2 chunk of an embedded ICC colour profile: where its share of the
// profile's bytes lies in the source.
struct TIccChunk {
  uint64_t Offset = 0;
  uint64_t Length = 0;
};

// A colour profile embedded in the photo, valid by the rules ReadJpegHeader
// gives: where its bytes lie, their number and a hash of them (to find equal
// profiles of other photos without holding any bytes).
struct TIccProfile {
  std::vector<TIccChunk> Chunks;  // in sequence order; joined, they are the profile
  uint64_t Size = 0;
  uint64_t Hash = 0;
};

// What ReadJpegHeader reads besides what every check needs, each only when
// asked for, so that a check that does not ask pays nothing for it.
struct TReadRequest {
  bool Resolution = false;  // TProbeOutcome::JfifResolution and ExifResolution
  bool DateTaken = false;   // TProbeOutcome::DateTaken
};

// A resolution as a photo's metadata states it, in dots per inch, plausible
// or not.
struct TStatedResolution {
  double AcrossDpi = 0;
  double DownDpi = 0;
};

// The EXIF thumbnail: a JPEG stream of its own inside the EXIF block.
struct TExifThumbnail {
  uint64_t Offset = 0;  // of its first byte in the source
  uint64_t Length = 0;
};

struct TProbeOutcome {
  TProbeVerdict Verdict = TProbeVerdict::CutShort;
  // The first frame header the search passed over as an ordinary segment
  // (SOF1, SOF3, SOF5 to SOF7, SOF9 to SOF11, SOF13 to SOF15); 0 when none.
  uint16_t FrameMarker = 0;
  int Components = 0;
  int Precision = 0;
  // Why the source could not be read, with ReadFailed: the system's failure.
  std::optional<platform::TFailure> ReadFailure;
  // The SOF0 or SOF2 frame header's fields, as far as they were read.
  std::optional<int32_t> Width;
  std::optional<int32_t> Height;
  // The EXIF orientation the first EXIF APP1 segment before the frame header
  // gave, 1 to 8; 1 when there was none. Found whatever the verdict.
  int32_t Orientation = 1;
  // The thumbnail that segment's IFD1 points at (tags 0x0201 and 0x0202),
  // when it lies wholly inside the segment and starts as a JPEG stream does.
  std::optional<TExifThumbnail> Thumbnail;
  // The colour profile of the APP2 segments before the frame header, when
  // they make a valid one for the frame's colour components.
  std::optional<TIccProfile> Profile;
  // Why the APP2 chunks there do not make such a profile; empty when they do
  // or there are none.
  std::string ProfileProblem;
  // Just past the accepted frame header's segment.
  uint64_t FrameEnd = 0;
  // Three components with the ids 'R', 'G' and 'B' and neither a JFIF (APP0)
  // nor an Adobe (APP14) segment before the frame header: the samples are RGB,
  // not YCbCr, which a reader would otherwise assume.
  bool RgbCoded = false;

  // Read only when asked for (TReadRequest), and only from the metadata
  // segments: those that lie wholly inside the source, begin in its first MiB
  // and come before the first frame or scan header of any kind, and before
  // any marker that lacks its 0xFF or has a length below 2. Of these, the
  // first JFIF (APP0) segment and the first EXIF block that hold more than
  // their signatures are read.
  // The JFIF density, when it is stated in dots per inch or per centimetre;
  // nothing when the segment gives only an aspect ratio or there is none.
  std::optional<TStatedResolution> JfifResolution;
  // The EXIF XResolution and YResolution (RATIONAL, count 1) in the unit of
  // ResolutionUnit (SHORT, count 1: 2 inches, 3 centimetres; inches when it
  // is missing); nothing when either is missing or the unit is another; a
  // rational over 0 counts as 0.
  std::optional<TStatedResolution> ExifResolution;
  // The EXIF DateTimeOriginal (ASCII, count 20, in the EXIF directory IFD0
  // names), its 19 characters ("2024:07:01 18:30:05"); empty when there is
  // none or it says the time is unknown (blanks, colons, zeros and NULs only).
  std::string DateTaken;
};

// Reads the header: from the start-of-image marker through the marker segments
// to the first baseline or progressive frame header. Every 16-bit value read
// where a marker is expected counts as a marker; segments other than the two
// accepted frame headers, the end of the image and fill bytes are stepped over
// by their length, which may move the position back by up to two bytes
// (lengths 0 and 1). The same walk reads what request asks for besides.
[[nodiscard]] TProbeOutcome ReadJpegHeader(const TByteSource& bytes, const TReadRequest& request = {});

// Where an accepted photo's image data begins and where it ends.
struct TImageData {
  // Just past the first whole start-of-scan segment after the frame header.
  uint64_t Start = 0;
  // Just past the end-of-image marker that ends the image data: the size of
  // the source when its last two bytes are that marker, the marker's end
  // when data follows it (a video appended by a phone, for instance); 0 when
  // the data ends before any end-of-image marker, as a photo cut short does.
  uint64_t End = 0;
};

// Walks the markers after the frame header (fill bytes skipped, standalone
// markers without a length) to the first start-of-scan segment that lies
// wholly inside the source. Nothing when the source ends, an end-of-image
// marker comes, or a byte other than 0xFF stands where a marker must start,
// before that. Then finds the image data's end: the last two bytes when they
// are the end-of-image marker, else the marker that FindEndOfImage finds.
[[nodiscard]] std::optional<TImageData> FindImageData(const TByteSource& bytes, uint64_t frameEnd);

// Follows image data from start, just past a start-of-scan segment, to its
// end-of-image marker, and answers the position just past that marker; 0
// when the source ends first. In entropy-coded data, 0xFF followed by 0x00
// (a stuffed byte) or by a restart marker does not end the scan, and fill
// bytes may precede any marker; any other marker ends it, and its segment,
// another scan header included, is stepped over by its length, so that the
// bytes FF D9 inside a table, a comment or metadata never count. The source
// is read in large pieces, each looked through for 0xFF at once.
[[nodiscard]] uint64_t FindEndOfImage(const TByteSource& bytes, uint64_t start);

// How a page shows its image for an EXIF orientation: turned clockwise by
// Rotate degrees, after the image was mirrored left to right where Mirrored
// says. Values outside 1 to 8 count as 1, upright.
struct TPageTurn {
  int Rotate = 0;
  bool Mirrored = false;
};
TPageTurn PageTurn(int32_t orientation);
// The EXIF orientation (1 to 8) that turns a page as orientation does, then
// clockwise by degrees more (0, 90, 180 or 270).
int32_t TurnedOrientation(int32_t orientation, int degrees);

}  // namespace pdfassembly
