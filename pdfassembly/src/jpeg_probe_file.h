// The header search over a file that is already open, with the reason for
// every refusal.
#pragma once

#include <cstdint>

#include "input_file.h"
#include "pdfassembly/jpeg_probe.h"

namespace pdfassembly {

// What the header search came to.
enum class TProbeVerdict {
  Accepted,           // a baseline or progressive frame of 3 or 4 components
  NotJpeg,            // no start-of-image marker at the start
  CutShort,           // the data ends inside the header
  ReadFailed,         // reading the file failed (Error holds the errno)
  EndOfImage,         // the end-of-image marker came before any frame header
  FillBytes,          // fill bytes stood where a marker belongs
  UnacceptedFrame,    // only a frame type this program does not embed (FrameMarker)
  ComponentCount,     // a frame of Components components, not 3 or 4
  SamplePrecision,    // a frame of Precision bits per sample, not 8
  ZeroSize,           // a frame of width or height 0
};

struct TProbeOutcome {
  TProbeVerdict Verdict = TProbeVerdict::CutShort;
  // The first frame header the search passed over as an ordinary segment
  // (SOF1, SOF3, SOF5 to SOF7, SOF9 to SOF11, SOF13 to SOF15); 0 when none.
  uint16_t FrameMarker = 0;
  int Components = 0;
  int Precision = 0;
  int Error = 0;
  // The EXIF orientation the first EXIF APP1 segment before the frame header
  // gave, 1 to 8; 1 when there was none. Found whatever the verdict.
  int32_t Orientation = 1;
};

// Runs the header search over an open file; fills info only when accepted.
// With acceptGreyscale, an 8-bit frame of one component is accepted too.
TProbeOutcome ProbeJpegFile(const TInputFile& file, TJpegInfo& info, bool acceptGreyscale = false);

}  // namespace pdfassembly
