// SPDX-License-Identifier: MIT
// The words a person reads for why an image could not be used.
#include "reasons.h"

#include "frame_kinds.h"

namespace pdfassembly {
namespace {

// What a frame header this program does not embed stands for, and its name
// in the JPEG standard.
std::string FrameKind(uint16_t marker) {
  // A null answer becomes "unknown" before the string is built, since a std::string must not be
  // made from a null pointer. The number is the marker's distance from 0xFFC0: 0xFFC2 gives
  // "SOF2".
  const char* kind = UnacceptedFrameKind(marker);
  return std::string(kind != nullptr ? kind : "unknown") + " JPEG (SOF" + std::to_string(marker - 0xFFC0) +
         "), which this program does not embed";
}

}  // namespace

std::string ProbeReason(const TJpegHeader& outcome) {
  switch (outcome.Verdict) {
    case TProbeVerdict::Accepted: return {};
    case TProbeVerdict::NotJpeg: return "not a JPEG file";
    case TProbeVerdict::CutShort: return "cut short inside its header";
    case TProbeVerdict::ReadFailed: return outcome.ReadFailure ? outcome.ReadFailure->Reason : "could not be read";
    case TProbeVerdict::EndOfImage: return "no frame header before its end-of-image marker";
    case TProbeVerdict::FillBytes: return "fill bytes where its frame header should be";
    case TProbeVerdict::UnacceptedFrame: return FrameKind(outcome.FrameMarker);
    case TProbeVerdict::SamplePrecision:
      return std::to_string(outcome.Precision) + "-bit samples where 8-bit are needed";
    case TProbeVerdict::ZeroSize: return "a frame of width or height 0";
    case TProbeVerdict::CutBeforeImageData: return "cut short before its image data";
    case TProbeVerdict::NoEndOfImage: return "cut short: its image data ends without an end-of-image marker";
    case TProbeVerdict::ComponentCount: {
      const int n = outcome.Components;
      return std::to_string(n) + (n == 1 ? " colour component (greyscale)" : " colour components") +
             " where 3 or 4 are needed";
    }
  }
  return "not usable";
}

}  // namespace pdfassembly
