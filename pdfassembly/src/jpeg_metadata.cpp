// SPDX-License-Identifier: MIT
// Resolution and date taken, read by the JPEG reader's one walk over the
// segments when asked for; here the resolution is judged and a file read for
// either alone.
#include "pdfassembly/jpeg_metadata.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "file_bytes.h"
#include "pdfassembly/jpeg_reader.h"
#include "platform/regular_file.h"

namespace pdfassembly {
namespace {

// "JFIF resolution 0.0001 x 72 dpi ignored (...)"
std::string Dismissal(const char* source, const TStatedResolution& stated) {
  char text[160];
  std::snprintf(text, sizeof text, "%s resolution %.6g x %.6g dpi ignored (only %g to %g dpi is taken)", source,
                stated.AcrossDpi, stated.DownDpi, kLeastPlausibleDpi, kMostPlausibleDpi);
  return text;
}

// The header of the file at path, read with request; fails as the opening
// of the file fails.
platform::TResult<TJpegHeader> ReadHeader(const std::string& path, const TReadRequest& request) {
  const platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  if (!file) return file.Failure();
  return ReadJpegHeader(TFileBytes(*file, TFileBytes::TFirstRead::FirstBlock), request);
}

}  // namespace

TImageDensity ChooseDensity(const TJpegHeader& header, std::vector<std::string>* ignored) {
  for (const auto& [source, stated] :
       {std::pair{"JFIF", header.JfifResolution}, std::pair{"EXIF", header.ExifResolution}}) {
    if (!stated) continue;
    const TImageDensity density{stated->AcrossDpi, stated->DownDpi};
    if (density.Known()) return density;
    // Stated, but no photo has it: as if the file said nothing.
    if (ignored != nullptr) ignored->push_back(Dismissal(source, *stated));
  }
  return {};
}

TImageDensity ReadJpegDensity(const std::string& path) {
  const platform::TResult<TJpegHeader> header = ReadHeader(path, {.Resolution = true});
  return header ? ChooseDensity(*header) : TImageDensity{};
}

std::string ReadJpegDateTaken(const std::string& path) {
  const platform::TResult<TJpegHeader> header = ReadHeader(path, {.DateTaken = true});
  return header ? header->DateTaken : std::string{};
}

}  // namespace pdfassembly
