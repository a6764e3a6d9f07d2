// SPDX-License-Identifier: MIT
// Fuzzes the JPEG header search. Any bytes must get an answer, never a crash,
// a hang or a read outside the data; the search over memory and the search
// over a file of the same bytes (read as a first block, then piece by piece)
// must give the same answer and the same values. The EXIF orientation, read by
// the same marker walk, is always one of the eight values, whatever the bytes;
// the thumbnail, the colour profile's chunks and the image data the reader
// names all lie inside the data.
#include <cstdint>
#include <cstddef>

#include "fuzz_check.h"
#include "pdfassembly/jpeg_probe.h"
#include "pdfassembly/jpeg_reader.h"
#include "scratch_folder.h"

namespace {

struct TProbeAnswer {
  bool Accepted = false;
  int32_t Width = -1;
  int32_t Height = -1;
  bool IsCmyk = false;
};

void CheckAnswer(const TProbeAnswer& answer, bool isCmykBefore, const char* where) {
  if (answer.Accepted) {
    FUZZ_CHECK(answer.Width >= 0 && answer.Width <= 65535, "%s: width %d", where, answer.Width);
    FUZZ_CHECK(answer.Height >= 0 && answer.Height <= 65535, "%s: height %d", where, answer.Height);
  } else {
    FUZZ_CHECK(answer.IsCmyk == isCmykBefore, "%s: IsCmyk changed on a refusal", where);
  }
}

// Everything the reader names lies inside the data, and agrees with the probe.
void CheckReader(const uint8_t* data, size_t size, bool accepted) {
  using namespace pdfassembly;
  const TMemoryBytes bytes(data, size);
  const TProbeOutcome outcome = ReadJpegHeader(bytes);
  FUZZ_CHECK((outcome.Verdict == TProbeVerdict::Accepted) == accepted, "reader and probe disagree");
  FUZZ_CHECK(outcome.Orientation >= 1 && outcome.Orientation <= 8, "orientation %d", outcome.Orientation);
  if (outcome.Thumbnail) {
    const TExifThumbnail& t = *outcome.Thumbnail;
    FUZZ_CHECK(t.Length >= 4 && t.Offset < size && t.Length <= size - t.Offset, "thumbnail outside the data");
    FUZZ_CHECK(data[t.Offset] == 0xFF && data[t.Offset + 1] == 0xD8, "thumbnail does not start as a JPEG");
  }
  if (outcome.Profile) {
    uint64_t total = 0;
    for (const TIccChunk& chunk : outcome.Profile->Chunks) {
      FUZZ_CHECK(chunk.Offset <= size && chunk.Length <= size - chunk.Offset, "profile chunk outside the data");
      total += chunk.Length;
    }
    FUZZ_CHECK(total == outcome.Profile->Size && total >= 128, "profile of %llu bytes",
               static_cast<unsigned long long>(total));
  }
  if (!accepted) return;
  if (const std::optional<TImageData> image = FindImageData(bytes, outcome.FrameEnd)) {
    FUZZ_CHECK(image->Start <= size && image->Start > outcome.FrameEnd, "image data outside the data");
    FUZZ_CHECK(image->End == 0 || (image->End >= image->Start + 2 && image->End <= size &&
                                   data[image->End - 2] == 0xFF && data[image->End - 1] == 0xD9),
               "image data ends elsewhere than just past an end-of-image marker");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TScratchFolder folder;
  // Start IsCmyk at either value, so that "unchanged on false" is checked both ways.
  const bool isCmykBefore = size % 2 == 1;

  TProbeAnswer inMemory;
  inMemory.IsCmyk = isCmykBefore;
  inMemory.Accepted = pdfassembly::ReadJpegInfoFromBytes(data, size, inMemory.Width, inMemory.Height, inMemory.IsCmyk);
  CheckAnswer(inMemory, isCmykBefore, "memory");

  const std::string path = folder.Write("probe.jpg", data, size);
  TProbeAnswer inFile;
  inFile.IsCmyk = isCmykBefore;
  inFile.Accepted = pdfassembly::ReadJpegInfo(path, inFile.Width, inFile.Height, inFile.IsCmyk);
  CheckAnswer(inFile, isCmykBefore, "file");

  const int32_t orientation = pdfassembly::ReadJpegOrientation(path);
  FUZZ_CHECK(orientation >= 1 && orientation <= 8, "orientation %d", orientation);

  CheckReader(data, size, inMemory.Accepted);

  FUZZ_CHECK(inMemory.Accepted == inFile.Accepted, "memory %d, file %d", inMemory.Accepted, inFile.Accepted);
  if (inMemory.Accepted) {
    FUZZ_CHECK(inMemory.Width == inFile.Width && inMemory.Height == inFile.Height && inMemory.IsCmyk == inFile.IsCmyk,
               "memory %dx%d cmyk %d, file %dx%d cmyk %d", inMemory.Width, inMemory.Height, inMemory.IsCmyk,
               inFile.Width, inFile.Height, inFile.IsCmyk);
  }
  return 0;
}
