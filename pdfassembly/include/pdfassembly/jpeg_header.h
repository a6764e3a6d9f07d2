// SPDX-License-Identifier: MIT
// What the JPEG reader finds in a header, as plain values: the verdict of its
// search, the frame's size and colour model, the orientation, thumbnail and
// colour profile its segments give, where the image data lies, and what the
// probe of one file learns of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace pdfassembly {

// What the probe learns of one JPEG file.
struct TJpegInfo {
  bool IsCmyk = false;  // true for four colour components, false for three
  int32_t Width = 0;    // pixels per line, 0 to 65535
  int32_t Height = 0;   // number of lines, 0 to 65535
  // EXIF orientation, 1 to 8 (1: stored upright); 1 when the file has none.
  int32_t Orientation = 1;
  // One colour component (accepted only where a conversion asks for it).
  bool IsGrey = false;
  // Three components coded as RGB, not YCbCr (see TJpegHeader::RgbCoded).
  bool IsRgbCoded = false;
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
  bool Resolution = false;  // TJpegHeader::JfifResolution and ExifResolution
  bool DateTaken = false;   // TJpegHeader::DateTaken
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

// The header the reader finds: what the search came to, and what the
// segments it passed over said.
struct TJpegHeader {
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
  std::string ProfileReason;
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

}  // namespace pdfassembly
