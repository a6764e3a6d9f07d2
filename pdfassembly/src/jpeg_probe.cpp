// SPDX-License-Identifier: MIT
// The header probe: the JPEG reader's answers about one file or one piece of
// memory, in the probe's terms.
#include "pdfassembly/jpeg_probe.h"

#include <optional>

#include "file_bytes.h"
#include "jpeg_probe_file.h"
#include "pdfassembly/jpeg_reader.h"
#include "platform/regular_file.h"

namespace pdfassembly {
namespace {

// The probe's answer from what the reader found: true for an accepted frame.
// Width and Height are written as far as the frame header was read; IsCmyk
// only on true.
bool Answer(const TJpegHeader& outcome, int32_t& Width, int32_t& Height, bool& IsCmyk) {
  if (outcome.Height) Height = *outcome.Height;
  if (outcome.Width) Width = *outcome.Width;
  if (outcome.Verdict != TProbeVerdict::Accepted) return false;
  IsCmyk = outcome.Components == 4;
  return true;
}

// An 8-bit frame of one component and both sides above 0, refused only for
// its component count.
bool AcceptableGreyscale(const TJpegHeader& outcome) {
  return outcome.Verdict == TProbeVerdict::ComponentCount && outcome.Components == 1 && outcome.Precision == 8 &&
         outcome.Width.value_or(0) > 0 && outcome.Height.value_or(0) > 0;
}

}  // namespace

uint16_t SwapWord(uint16_t value) { return static_cast<uint16_t>((value << 8) | (value >> 8)); }

bool ReadJpegInfoFromBytes(const uint8_t* data, size_t size, int32_t& Width, int32_t& Height, bool& IsCmyk) {
  return Answer(ReadJpegHeader(TMemoryBytes(data, size)), Width, Height, IsCmyk);
}

TJpegHeader ProbeJpegFile(const platform::TRegularFile& file, TJpegInfo& info, TImageData* imageData,
                          bool acceptGreyscale, const TReadRequest& metadata) {
  const TFileBytes bytes(file);
  TJpegHeader outcome = ReadJpegHeader(bytes, metadata);
  if (acceptGreyscale && AcceptableGreyscale(outcome)) outcome.Verdict = TProbeVerdict::Accepted;
  if (outcome.Verdict == TProbeVerdict::Accepted && imageData != nullptr) {
    if (std::optional<TImageData> found = FindImageData(bytes, outcome.FrameEnd)) {
      *imageData = *found;
      if (found->End == 0) outcome.Verdict = TProbeVerdict::NoEndOfImage;
    } else {
      outcome.Verdict = TProbeVerdict::CutBeforeImageData;
    }
  }
  if (outcome.Verdict == TProbeVerdict::Accepted) {
    TJpegInfo found = info;
    Answer(outcome, found.Width, found.Height, found.IsCmyk);
    found.IsGrey = outcome.Components == 1;
    found.Orientation = outcome.Orientation;
    found.IsRgbCoded = outcome.RgbCoded;
    info = found;
  } else if (bytes.Failure()) {
    // The data seemed to end because it could not be read.
    outcome.Verdict = TProbeVerdict::ReadFailed;
    outcome.ReadFailure = bytes.Failure();
  }
  return outcome;
}

bool ReadJpegInfo(const std::string& path, int32_t& Width, int32_t& Height, bool& IsCmyk) {
  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  if (!file) return false;
  return Answer(ReadJpegHeader(TFileBytes(*file)), Width, Height, IsCmyk);
}

// The same walk as the check before a conversion, so that a preview and the
// page agree; what it found before any refusal still counts.
int32_t ReadJpegOrientation(const std::string& path) {
  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  if (!file) return 1;
  return ReadJpegHeader(TFileBytes(*file)).Orientation;
}

}  // namespace pdfassembly
