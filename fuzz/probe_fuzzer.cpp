// SPDX-License-Identifier: MIT
// Fuzzes the JPEG header search. Any bytes must get an answer, never a crash,
// a hang or a read outside the data; the search over memory and the search
// over a file of the same bytes (read as a first block, then piece by piece)
// must give the same answer and the same values. The EXIF orientation, read by
// the same marker walk, is always one of the eight values, whatever the bytes;
// the thumbnail, the colour profile's chunks and the image data the reader
// names all lie inside the data. Asked for the resolution and the date taken
// too, the walk answers everything else alike; a resolution it takes is
// plausible or unknown, a date is 19 characters, and a file of the bytes
// gives the same.
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "pdfassembly/jpeg_metadata.h"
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
  const TJpegHeader outcome = ReadJpegHeader(bytes);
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

// A stated resolution is what a JFIF or EXIF block can hold: two numbers
// from 0 to the largest 16-bit (JFIF) or 32-bit (an EXIF rational's
// numerator) count, per centimetre.
void CheckStated(const std::optional<pdfassembly::TStatedResolution>& stated, const char* source, double largest) {
  if (!stated) return;
  for (const double dpi : {stated->AcrossDpi, stated->DownDpi}) {
    FUZZ_CHECK(dpi >= 0 && dpi <= largest * 2.54, "%s resolution %g", source, dpi);
  }
}

// Asking for the metadata reads it in the same walk and changes no other
// answer; the resolution taken and the date agree with a file of the bytes.
void CheckMetadata(const uint8_t* data, size_t size, const std::string& path) {
  using namespace pdfassembly;
  const TMemoryBytes bytes(data, size);
  const TJpegHeader plain = ReadJpegHeader(bytes);
  const TJpegHeader asked = ReadJpegHeader(bytes, {.Resolution = true, .DateTaken = true});
  FUZZ_CHECK(!plain.JfifResolution && !plain.ExifResolution && plain.DateTaken.empty(), "metadata read unasked");
  FUZZ_CHECK(plain.Verdict == asked.Verdict && plain.Orientation == asked.Orientation && plain.Width == asked.Width &&
                 plain.Height == asked.Height && plain.Components == asked.Components &&
                 plain.FrameEnd == asked.FrameEnd && plain.FrameMarker == asked.FrameMarker &&
                 plain.RgbCoded == asked.RgbCoded,
             "asking for the metadata changed the header's answers");
  FUZZ_CHECK(plain.Thumbnail.has_value() == asked.Thumbnail.has_value() &&
                 (!plain.Thumbnail || (plain.Thumbnail->Offset == asked.Thumbnail->Offset &&
                                       plain.Thumbnail->Length == asked.Thumbnail->Length)),
             "asking for the metadata changed the thumbnail");
  FUZZ_CHECK(plain.Profile.has_value() == asked.Profile.has_value() &&
                 (!plain.Profile || plain.Profile->Hash == asked.Profile->Hash),
             "asking for the metadata changed the colour profile");
  CheckStated(asked.JfifResolution, "JFIF", 65535);
  CheckStated(asked.ExifResolution, "EXIF", 4294967295.0);

  const TImageDensity density = ChooseDensity(asked);
  FUZZ_CHECK(density.Known() || (density.AcrossDpi == 0 && density.DownDpi == 0), "density %g x %g", density.AcrossDpi,
             density.DownDpi);
  const std::string& taken = asked.DateTaken;
  FUZZ_CHECK(
      taken.empty() || (taken.size() == 19 && taken.find_first_not_of(std::string(" :0\0", 4)) != std::string::npos),
      "date taken of %zu characters", taken.size());

  const TImageDensity inFile = ReadJpegDensity(path);
  FUZZ_CHECK(inFile.AcrossDpi == density.AcrossDpi && inFile.DownDpi == density.DownDpi,
             "density: memory %g x %g, file %g x %g", density.AcrossDpi, density.DownDpi, inFile.AcrossDpi,
             inFile.DownDpi);
  FUZZ_CHECK(ReadJpegDateTaken(path) == taken, "memory and file give other dates");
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
  CheckMetadata(data, size, path);

  FUZZ_CHECK(inMemory.Accepted == inFile.Accepted, "memory %d, file %d", inMemory.Accepted, inFile.Accepted);
  if (inMemory.Accepted) {
    FUZZ_CHECK(inMemory.Width == inFile.Width && inMemory.Height == inFile.Height && inMemory.IsCmyk == inFile.IsCmyk,
               "memory %dx%d cmyk %d, file %dx%d cmyk %d", inMemory.Width, inMemory.Height, inMemory.IsCmyk,
               inFile.Width, inFile.Height, inFile.IsCmyk);
  }
  return 0;
}
