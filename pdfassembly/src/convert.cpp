// The conversion run: check every listed file, then write the whole document
// beside its destination and put it in place only when it is complete.
#include "pdfassembly/convert.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "atomic_output.h"
#include "file_output.h"
#include "input_file.h"
#include "jpeg_probe_file.h"
#include "pdfassembly/pdf_layout.h"

namespace pdfassembly {
namespace {

// One listed file that passed the check.
struct TCheckedImage {
  TJpegInfo Info;
  TFileIdentity Identity;
};

// A listed path is usable when it names a regular file whose header the probe accepts.
std::optional<TCheckedImage> CheckImage(const std::string& path) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  TCheckedImage image;
  if (!file || !ProbeJpegFile(*file, image.Info)) return std::nullopt;
  image.Identity = file->Identity();
  return image;
}

TConvertResult PositionResult(size_t position) {
  return static_cast<TConvertResult>(
      std::min<size_t>(position, std::numeric_limits<TConvertResult>::max()));
}

// Writes the image object of image i: its dictionary, then the file at path
// copied in whole, reopened now so that the length is the file's size as copied.
bool WriteImageObject(TFileOutputStream& out, const TObjectNumbers& numbers, int64_t i,
                      const TJpegInfo& info, const std::string& path) {
  std::optional<TInputFile> file = TInputFile::Reopen(path);
  if (!file) {
    out.Fail();
    return false;
  }
  return WriteImageObjectStart(out, numbers, i, info, file->Size()) &&
         out.CopyFromFile(file->Descriptor(), file->Size()) && WriteImageObjectEnd(out);
}

// Writes the whole document for the checked images; false on the first failure.
bool WriteDocument(TFileOutputStream& out, const std::vector<std::string>& paths,
                   const std::vector<TCheckedImage>& images) {
  const int64_t n = static_cast<int64_t>(images.size());
  const TObjectNumbers numbers{n};
  std::vector<uint64_t> offsets;
  offsets.reserve(static_cast<size_t>(numbers.XrefSize()));
  auto record = [&] { offsets.push_back(out.Position()); };

  WriteHeader(out);
  record();
  WriteCatalog(out, numbers);
  record();
  WritePageTree(out, numbers);
  for (int64_t i = 0; i < n; ++i) {
    record();
    WritePageObject(out, numbers, i, images[static_cast<size_t>(i)].Info);
  }
  for (int64_t i = 0; i < n && out.Good(); ++i) {
    record();
    WriteImageObject(out, numbers, i, images[static_cast<size_t>(i)].Info,
                     paths[static_cast<size_t>(i)]);
  }
  for (int64_t i = 0; i < n; ++i) {
    record();
    WriteContentObject(out, numbers, i, images[static_cast<size_t>(i)].Info);
  }
  const uint64_t xrefOffset = out.Position();
  offsets.push_back(xrefOffset);
  WriteXrefTable(out, offsets, offsets.size() - 1);
  WriteTrailer(out, numbers, xrefOffset);
  return out.Flush();
}

}  // namespace

TConvertResult ConvertJpegsToPdf(const std::vector<std::string>& paths,
                                 const std::string& outputPath) {
  if (outputPath.empty()) return crBadOutput;

  std::vector<TCheckedImage> images;
  images.reserve(paths.size());
  for (size_t p = 0; p < paths.size(); ++p) {
    std::optional<TCheckedImage> image = CheckImage(paths[p]);
    if (!image) return PositionResult(p);
    images.push_back(*image);
  }

  std::optional<TAtomicOutput> output = TAtomicOutput::Create(outputPath);
  if (!output) return crBadOutput;
  // Replacing one of the listed images would destroy the user's photo.
  if (std::optional<TFileIdentity> replaced = output->ReplacedFile()) {
    for (const TCheckedImage& image : images) {
      if (image.Identity == *replaced) return crBadOutput;
    }
  }

  TFileOutputStream out(output->Descriptor());
  if (!WriteDocument(out, paths, images)) return crWriteFailed;
  if (!output->Commit()) return crWriteFailed;
  return crSuccess;
}

// Placeholder until the reasons are gathered: only the result code.
TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths,
                                          const std::string& outputPath,
                                          const TConvertOptions& /*options*/) {
  TConvertReport report;
  report.Result = ConvertJpegsToPdf(paths, outputPath);
  return report;
}

}  // namespace pdfassembly
