// SPDX-License-Identifier: MIT
// The calls the page's engine makes of the library, as WebAssembly exports:
// the command line's option table and parsing, a photo's header, a page's
// size under a layout, and the conversion itself. Answers are JSON text.
#include <emscripten.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "json_text.h"
#include "natural_order.h"
#include "option_table.h"
#include "pdf_date.h"
#include "pdfassembly/convert.h"
#include "pdfassembly/file_source.h"
#include "pdfassembly/jpeg_metadata.h"
#include "pdfassembly/jpeg_reader.h"
#include "pdfassembly/orientation.h"
#include "platform/regular_file.h"

EM_JS(void, WebReportProgress, (double done, double total), {
  if (Module.onProgress) Module.onProgress(done, total);
});

using pdfassembly::TConvertOptions;
using pdfassembly::TConvertReport;

namespace engine {
namespace {

// The run being set up: the command line's layout arguments and the pages.
struct TRun {
  std::vector<std::string> Arguments;
  std::vector<std::string> Paths;
  std::vector<int> Turns;
};

TRun& Run() {
  static TRun run;
  return run;
}

// The last answer, which stays valid until the next call.
const char* Answer(std::string text) {
  static std::string answer;
  answer = std::move(text);
  return answer.c_str();
}

// The layout arguments read as the command line reads them, with a name for
// the document and one image so that only the layout can be wrong.
platform::TResult<cli::TCommandLine> ParsedLayout(const std::string& output) {
  std::vector<std::string> args = Run().Arguments;
  args.insert(args.end(), {"-o", output, "--", "photo.jpg"});
  return cli::ParseCommandLine(args);
}

// The part of path after its last slash.
std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Problems or notes, each of one listed image: [{"index", "reason"}].
template <typename TEntry>
std::string ProblemsJson(const std::vector<TEntry>& problems) {
  std::string list = "[";
  for (const TEntry& problem : problems) {
    if (list.size() > 1) list += ',';
    list += TJsonObject().Add("index", static_cast<double>(problem.Position)).Add("reason", problem.Reason).Text();
  }
  return list + "]";
}

// "2024:07:01 18:30:05" as "2024-07-01T18:30:05".
std::string IsoDate(std::string exif) {
  if (exif.size() != 19) return exif;
  exif[4] = exif[7] = '-';
  exif[10] = 'T';
  return exif;
}

// A rectangle of a page's own space (unturned, from its bottom left) as the
// page is seen, turned clockwise by rotate: {"x", "y", "width", "height"}
// from the seen page's top left, in points.
std::string SeenRectangle(const pdfassembly::TPageFrame& frame, int rotate, double x, double y, double width,
                          double height) {
  // The rectangle's distances from the unturned page's sides.
  const double left = x;
  const double bottom = y;
  const double top = frame.PageHeight - (y + height);
  const double right = frame.PageWidth - (x + width);
  struct {
    double X, Y, Width, Height;
  } seen{left, top, width, height};
  if (rotate == 90) seen = {bottom, left, height, width};
  if (rotate == 180) seen = {right, bottom, width, height};
  if (rotate == 270) seen = {top, right, height, width};
  return TJsonObject().Add("x", seen.X).Add("y", seen.Y).Add("width", seen.Width).Add("height", seen.Height).Text();
}

}  // namespace
}  // namespace engine

using engine::Answer;
using engine::Run;
using engine::SeenRectangle;
using engine::TJsonObject;

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebClearRun() { Run() = {}; }

// One argument of the command line's layout and document options
// ("--page-size=A4", "--title=Holiday").
EMSCRIPTEN_KEEPALIVE void WebAddArgument(const char* argument) { Run().Arguments.emplace_back(argument); }

EMSCRIPTEN_KEEPALIVE void WebAddPage(const char* path, int turn) {
  Run().Paths.emplace_back(path);
  Run().Turns.push_back(turn);
}

// {"ok":true} when the layout arguments are what the command line takes,
// else {"ok":false,"reason":...} with its words.
EMSCRIPTEN_KEEPALIVE const char* WebCheckLayout() {
  const platform::TResult<cli::TCommandLine> parsed = engine::ParsedLayout("document.pdf");
  if (!parsed) return Answer(TJsonObject().Add("ok", false).Add("reason", parsed.Failure().Reason).Text());
  return Answer(TJsonObject().Add("ok", true).AddNull("reason").Text());
}

// What the library reads of the photo at path, and why it cannot be a page
// (as the command line would say), from its header alone.
EMSCRIPTEN_KEEPALIVE const char* WebInspect(const char* path) {
  TConvertOptions options;
  options.DryRun = true;
  options.AcceptGreyscale = true;
  const TConvertReport report = pdfassembly::ConvertJpegsToPdfReporting({path}, "inspect.pdf", options);
  TJsonObject answer;
  const bool usable = report.UnusableImages.empty() && report.Result == pdfassembly::crSuccess;
  answer.Add("ok", usable);
  if (!usable) {
    const std::string reason =
        report.UnusableImages.empty() ? report.OutputReason : report.UnusableImages.front().Reason;
    return Answer(answer.Add("reason", reason).Text());
  }
  platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path);
  if (!file) return Answer(TJsonObject().Add("ok", false).Add("reason", file.Failure().Reason).Text());
  const std::unique_ptr<pdfassembly::TByteSource> bytes = pdfassembly::FileSource(std::move(*file));
  const pdfassembly::TJpegHeader header = pdfassembly::ReadJpegHeader(*bytes, {.Resolution = true, .DateTaken = true});
  const pdfassembly::TImageDensity density = pdfassembly::ChooseDensity(header);
  answer.AddNull("reason")
      .Add("width", static_cast<double>(header.Width.value_or(0)))
      .Add("height", static_cast<double>(header.Height.value_or(0)))
      .Add("isCmyk", header.Components == 4)
      .Add("isGrey", header.Components == 1)
      .Add("orientation", static_cast<double>(header.Orientation));
  if (density.Known()) answer.Add("dpiX", density.AcrossDpi).Add("dpiY", density.DownDpi);
  else answer.AddNull("dpiX").AddNull("dpiY");
  if (header.DateTaken.empty()) answer.AddNull("dateTaken");
  else answer.Add("dateTaken", engine::IsoDate(header.DateTaken));
  if (header.Thumbnail) {
    answer.AddRaw("thumbnail", TJsonObject()
                                   .Add("offset", static_cast<double>(header.Thumbnail->Offset))
                                   .Add("length", static_cast<double>(header.Thumbnail->Length))
                                   .Text());
  } else {
    answer.AddNull("thumbnail");
  }
  return Answer(answer.Text());
}

// The page a photo of this size, EXIF orientation and stated resolution (0:
// none) makes under the layout arguments with its own turn, as the document
// will have it: its size as seen; how the photo is turned and mirrored on it
// (and the EXIF orientation that does both); the rectangle the photo is drawn
// into and, when the margins clip it, the area inside them, both as seen.
EMSCRIPTEN_KEEPALIVE const char* WebPageSize(double width, double height, int orientation, double dpiX, double dpiY,
                                             int turn) {
  const platform::TResult<cli::TCommandLine> parsed = engine::ParsedLayout("document.pdf");
  if (!parsed) return Answer(TJsonObject().Add("ok", false).Add("reason", parsed.Failure().Reason).Text());
  const std::optional<pdfassembly::TPagePlacement>& placement = parsed->Placement;
  pdfassembly::TJpegInfo info;
  info.Width = static_cast<int32_t>(width);
  info.Height = static_cast<int32_t>(height);
  pdfassembly::TPageFrame frame;
  if (!placement) {
    info.Orientation = pdfassembly::TurnedOrientation(orientation, turn);
    frame = pdfassembly::PixelFrame(info);
  } else {
    info.Orientation = pdfassembly::TurnedOrientation(pdfassembly::PlacedOrientation(*placement, orientation), turn);
    const pdfassembly::TImageDensity density{dpiX, dpiY};
    frame = pdfassembly::PlaceImage(*placement, info, density.Known() ? density : pdfassembly::TImageDensity{});
  }
  const pdfassembly::TPageTurn shown = pdfassembly::PageTurn(info.Orientation);
  const bool across = shown.Rotate % 180 != 0;
  TJsonObject answer;
  answer.Add("ok", true)
      .Add("width", across ? frame.PageHeight : frame.PageWidth)
      .Add("height", across ? frame.PageWidth : frame.PageHeight)
      .Add("turn", static_cast<double>(shown.Rotate))
      .Add("mirrored", shown.Mirrored)
      .Add("orientation", static_cast<double>(info.Orientation))
      .AddRaw("image",
              SeenRectangle(frame, shown.Rotate, frame.ImageX, frame.ImageY, frame.ImageWidth, frame.ImageHeight));
  if (frame.ClipToMargin) {
    const pdfassembly::TMargins& margin = frame.Margin;
    answer.AddRaw("clip", SeenRectangle(frame, shown.Rotate, margin.Left, margin.Bottom,
                                        frame.PageWidth - margin.Across(), frame.PageHeight - margin.Down()));
  } else {
    answer.AddNull("clip");
  }
  return Answer(answer.AddNull("reason").Text());
}

// Makes the document of the pages added, under the layout arguments, into
// the sink named output; creationSeconds (since 1970, UTC) dates it when it
// has texts. Answers {"ok", "pages", "size", "problems", "notes", "reason"}:
// notes are what the document does otherwise than a photo asks, which the
// command line says with --verbose ("colour profile left out: ...").
EMSCRIPTEN_KEEPALIVE const char* WebConvert(const char* output, double creationSeconds) {
  const platform::TResult<cli::TCommandLine> parsed = engine::ParsedLayout(output);
  if (!parsed) {
    return Answer(
        TJsonObject().Add("ok", false).AddRaw("problems", "[]").Add("reason", parsed.Failure().Reason).Text());
  }
  const cli::TCommandLine& line = *parsed;
  TConvertOptions options;
  options.Placement = line.Placement;
  options.AcceptGreyscale = true;
  options.Info = line.Info;
  // The command line's document, byte for byte: the same producer and date.
  if (!options.Info.Empty()) {
    options.Info.Producer = std::string("jpeg-to-pdf-cli ") + JPEG_TO_PDF_VERSION;
    options.Info.CreationDate = cli::PdfDate(static_cast<int64_t>(creationSeconds));
  }
  bool turned = false;
  for (const int turn : Run().Turns) turned = turned || turn != 0;
  if (turned) options.Turns = Run().Turns;
  if (line.Outline) {
    for (size_t page = 0; page < Run().Paths.size(); ++page) {
      options.Outline.push_back({engine::FileName(Run().Paths[page]), page, -1});
    }
  }
  options.OnProgress = [](const pdfassembly::TConvertProgress& progress) {
    WebReportProgress(static_cast<double>(progress.PagesWritten), static_cast<double>(progress.PageCount));
  };
  const TConvertReport report = pdfassembly::ConvertJpegsToPdfReporting(Run().Paths, output, options);
  return Answer(TJsonObject()
                    .Add("ok", report.Result == pdfassembly::crSuccess)
                    .Add("pages", static_cast<double>(report.PageCount))
                    .Add("size", static_cast<double>(report.DocumentSize))
                    .AddRaw("problems", engine::ProblemsJson(report.UnusableImages))
                    .AddRaw("notes", engine::ProblemsJson(report.Notes))
                    .Add("reason", report.OutputReason)
                    .Text());
}

// Negative, 0 or positive as a comes before, with or after b in the command
// line's natural order of names.
EMSCRIPTEN_KEEPALIVE int WebCompareNames(const char* a, const char* b) {
  if (cli::NaturalLess(a, b)) return -1;
  if (cli::NaturalLess(b, a)) return 1;
  return 0;
}

}  // extern "C"
