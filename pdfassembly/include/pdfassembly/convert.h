// SPDX-License-Identifier: MIT
// The one entry point of the PDF assembly: turns a list of JPEG files into one PDF.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdfassembly/document_info.h"
#include "pdfassembly/document_size.h"
#include "pdfassembly/outline.h"
#include "pdfassembly/page_placement.h"
#include "platform/file_handle.h"
#include "platform/result.h"

namespace pdfassembly {

// The outcome of a conversion: one of the constants below, or, when 0 or more,
// the position in the list of the first path that is not a usable JPEG file.
using TConvertResult = int32_t;

// No output path, or the output cannot be created or must not be written
// (a folder, a file the user may not write, or one of the listed images).
constexpr TConvertResult crBadOutput = -1;
// The document was written completely and put in place.
constexpr TConvertResult crSuccess = -2;
// Writing failed; the output path holds what it held before.
constexpr TConvertResult crWriteFailed = -3;

// Checks every path, then writes one page per image into a new document and puts
// it at outputPath in one step, replacing any file there. On every answer other
// than crSuccess the output path is left exactly as it was.
[[nodiscard]] TConvertResult ConvertJpegsToPdf(const std::vector<std::string>& paths, const std::string& outputPath);

// What kind of unusable image it is, for a caller that words some kinds its
// own way.
enum class TUnusableKind {
  NotUsable,    // its Reason says why
  IsTheOutput,  // besides, it is the very file at the output path (a second "-o album.pdf *")
};

// One listed image that cannot become a page, and why, in words a person reads.
struct TImageProblem {
  size_t Position = 0;  // zero-based position in the list
  std::string Reason;   // e.g. "not a JPEG file", "arithmetic-coded frame (SOF9)"
  TUnusableKind Kind = TUnusableKind::NotUsable;
};

// What the document does otherwise than one listed image's file asks, in
// words a person reads; the document is as good without, so it is no failure.
struct TImageNote {
  size_t Position = 0;  // zero-based position in the list
  std::string Reason;   // e.g. "colour profile left out: ..."
};

// What a conversion came to, with reasons beside the result code.
struct TConvertReport {
  TConvertResult Result = crSuccess;  // exactly what ConvertJpegsToPdf answers
  // Every unusable image, in list order; Result is the first one's position.
  std::vector<TImageProblem> UnusableImages;
  // Why the output could not be created or written (crBadOutput, crWriteFailed):
  // "No space left on device", "would overwrite the listed image PATH", ...
  std::string OutputReason;
  // What the document does otherwise than an image's file asks, one line per
  // image and matter, in list order.
  std::vector<TImageNote> Notes;
  // On success: the pages and the document's size in bytes (what a dry run
  // would have written).
  size_t PageCount = 0;
  uint64_t DocumentSize = 0;
};

// How far the writing has come, reported after each image's data.
struct TConvertProgress {
  size_t PagesWritten = 0;
  size_t PageCount = 0;
  uint64_t BytesWritten = 0;
  uint64_t DocumentSize = 0;  // known before anything is written
};

// What a caller may ask of a conversion beyond the document itself.
struct TConvertOptions {
  // Called on the caller's thread while the document is written.
  std::function<void(const TConvertProgress&)> OnProgress;
  // When set and it becomes true (a signal handler may set it), the run stops
  // soon, answers crWriteFailed with the reason "interrupted", and leaves the
  // output path exactly as it was.
  const std::atomic<bool>* StopRequested = nullptr;
  // When true, an existing file at the output path is replaced only when it
  // is a PDF document (begins with "%PDF-") or empty; any other is kept, and
  // the run answers crBadOutput with a reason ending in kNotReplaced, before
  // anything is written. The check reads the very file the document would
  // replace, and the document then replaces only that file, and only if it
  // still starts so when the document takes its place (or, where no file
  // stood, only where none stands then): otherwise the run answers
  // crBadOutput, "changed while the document was written; not replaced", and
  // the file there is kept. (The window asks before replacing and leaves this
  // false.)
  bool ReplaceOnlyDocuments = false;
  // When set, called once the document is in place with the run's report,
  // while the file it replaced is still at hand (never in a dry run, nor for
  // an open file). When it fails, the document is taken back, the output
  // path holding again what it held before, and the run answers
  // crWriteFailed with the failure's reason; should the document have to
  // stay, or another program have put a file there since (which stays),
  // with why. The command line writes its report here: a report that
  // cannot be written leaves no document behind.
  std::function<platform::TResult<void>(const TConvertReport&)> ConfirmPlaced;

  // The document itself. None of these given, it is the default document,
  // byte for byte the one ConvertJpegsToPdf writes.
  // Page sizes and where the images lie; none: each page its image's pixel size.
  std::optional<TPagePlacement> Placement;
  // A further turn of each listed image's page, by position, clockwise in
  // quarter turns (0, 90, 180 or 270), after its EXIF orientation and the
  // placement's Rotate; images past its end turn by none. Empty: none.
  std::vector<int> Turns;
  // Greyscale JPEGs become /DeviceGray images instead of being refused.
  bool AcceptGreyscale = false;
  // Texts for the information dictionary; all empty: none is written.
  TDocumentInfo Info;
  // Bookmarks; their pages must be among the document's. Empty: none.
  TOutline Outline;

  // Checks every image and the output exactly as a run would, counts the
  // document, and answers crSuccess without writing anything.
  bool DryRun = false;
};

// The end of the reason why ReplaceOnlyDocuments kept an existing output:
// "is not a PDF document; not replaced", "changed while the document was
// written; not replaced".
inline constexpr std::string_view kNotReplaced = "; not replaced";

// Where the document goes, and the name shown for it.
class TDestination {
 public:
  // Put at path whole, in one step, replacing any file there, as
  // ConvertJpegsToPdf does; shown as path.
  static TDestination AtPath(std::string path) { return TDestination(std::move(path), std::nullopt, {}); }
  // Written straight into the open file (a pipe, standard output) from where
  // it stands, shown as shownName: nothing is replaced and nothing is put in
  // place, so a failure leaves what was written there. A file there that is
  // one of the listed images is refused as a path would be (crBadOutput,
  // "would overwrite the listed image PATH").
  static TDestination IntoFile(platform::TFileHandle file, std::string shownName) {
    return TDestination({}, file, std::move(shownName));
  }

  // The path the document is put at; empty for an open file.
  const std::string& Path() const { return path_; }
  // The open file it is written into; nothing for a path. Not a handle value
  // of its own, so that no handle the system gives can be taken for none.
  const std::optional<platform::TFileHandle>& File() const { return file_; }
  // The name a person reads for it: the path, or the open file's name.
  const std::string& ShownName() const { return file_ ? shownName_ : path_; }

 private:
  TDestination(std::string path, std::optional<platform::TFileHandle> file, std::string shownName)
      : path_(std::move(path)), file_(file), shownName_(std::move(shownName)) {}

  std::string path_;
  std::optional<platform::TFileHandle> file_;
  std::string shownName_;
};

// The same conversion as ConvertJpegsToPdf, byte for byte, but it checks every
// listed image before answering and says why each failure happened.
[[nodiscard]] TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths,
                                                        const TDestination& destination,
                                                        const TConvertOptions& options = {});
// The same, for a document put at outputPath.
[[nodiscard]] TConvertReport ConvertJpegsToPdfReporting(const std::vector<std::string>& paths,
                                                        const std::string& outputPath,
                                                        const TConvertOptions& options = {});

}  // namespace pdfassembly
