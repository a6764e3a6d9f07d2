// SPDX-License-Identifier: MIT
// Running the library's conversion for the command line.
#include "conversion.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "image_paths.h"
#include "json_report.h"
#include "outline_plan.h"
#include "pdf_date.h"
#include "messages.h"
#include "monotonic_clock.h"
#include "pdfassembly/convert.h"
#include "platform/standard_streams.h"
#include "progress_line.h"
#include "source_date.h"
#include "stop_signals.h"

namespace cli {
namespace {

using pdfassembly::TConvertReport;

// Why each unusable image cannot be used, in the report's order, as this
// program shows it on standard error and in the JSON report alike.
std::vector<std::string> ShownImageReasons(const TConvertReport& report) {
  std::vector<std::string> reasons;
  for (const pdfassembly::TImageProblem& problem : report.UnusableImages) {
    // "-o album.pdf *" run a second time lists the album among the images:
    // "not a JPEG file" would not say why it is there.
    const bool isOutput = problem.Kind == pdfassembly::TUnusableKind::IsTheOutput;
    reasons.push_back(isOutput ? "is the output named by -o, not an image" : problem.Reason);
  }
  return reasons;
}

// Why the output failed, as this program shows it (standard error and the
// JSON report alike); empty when it did not. The library words a reason for
// every output failure; only this program knows how to overrule the one
// refusal that may be overruled.
std::string ShownOutputReason(const TConvertReport& report) {
  std::string reason = report.OutputReason;
  if (reason.ends_with(pdfassembly::kNotReplaced)) reason += " (use --force to replace it)";
  return reason;
}

// Says on standard error why the run failed, one line per problem; imageReasons
// are the unusable images' (ShownImageReasons).
void ReportFailures(const TConvertReport& report, const std::vector<std::string>& imageReasons,
                    const TGatheredImages& gathered, const TCommandLine& line) {
  for (size_t k = 0; k < report.UnusableImages.size(); ++k) {
    ReportProblem(gathered.Shown(gathered.Paths.at(report.UnusableImages[k].Position)), imageReasons[k]);
  }
  if (const std::string reason = ShownOutputReason(report); !reason.empty()) ReportProblem(ShownOutput(line), reason);
}

// The document's creation time as a PDF date in UTC; SOURCE_DATE_EPOCH, when
// set, stands for now, so that a build can make the same document twice (the
// program has refused a malformed one before it came here).
std::string CreationDate() {
  using namespace std::chrono;
  sys_seconds now = floor<seconds>(system_clock::now());
  if (const std::optional<int64_t> given = ReadSourceDate().ValueOr(std::nullopt)) now = sys_seconds{seconds{*given}};
  return PdfDate(now.time_since_epoch().count());
}

// "3 pages, 123456 bytes"
std::string Summary(const TConvertReport& report) {
  return std::to_string(report.PageCount) + (report.PageCount == 1 ? " page, " : " pages, ") +
         std::to_string(report.DocumentSize) + " bytes";
}

int ExitStatusOf(const TConvertReport& report) {
  if (report.Result == pdfassembly::crSuccess) return kExitWritten;
  if (report.Result >= 0) return kExitUnusableImages;
  return kExitOutputFailed;
}

// Writes the run's report as JSON on standard output.
platform::TResult<void> PutJsonReport(const TConvertReport& report, const std::vector<std::string>& imageReasons,
                                      const TGatheredImages& gathered, const TCommandLine& line, int status) {
  TRunReport json;
  json.Output = line.Output;
  json.DryRun = line.DryRun;
  json.Written = status == kExitWritten && !line.DryRun;
  if (status == kExitWritten) {
    json.Pages = report.PageCount;
    json.Bytes = report.DocumentSize;
  }
  for (const TUnreadableFolder& folder : gathered.UnreadableFolders) {
    json.Unusable.push_back({folder.Path, std::nullopt, folder.Reason});
  }
  for (size_t k = 0; k < report.UnusableImages.size(); ++k) {
    const size_t position = report.UnusableImages[k].Position;
    json.Unusable.push_back({gathered.Shown(gathered.Paths.at(position)), position + 1, imageReasons[k]});
  }
  json.OutputReason = ShownOutputReason(report);
  json.ExitStatus = status;
  return platform::WriteAll(platform::TStream::Output, JsonReport(json));
}

// Writes the run's report as JSON on standard output and answers the exit
// status: status, or 3 when the report could not be written.
int WriteJsonReport(const TConvertReport& report, const std::vector<std::string>& imageReasons,
                    const TGatheredImages& gathered, const TCommandLine& line, int status) {
  const platform::TResult<void> written = PutJsonReport(report, imageReasons, gathered, line, status);
  if (written) return status;
  ReportProblem("standard output", written.Failure().Reason);
  return status == kExitWritten ? kExitOutputFailed : status;
}

// Where the document goes: line.Output, or for "-" standard output, which a
// Windows program may be started without.
platform::TResult<pdfassembly::TDestination> DestinationOf(const TCommandLine& line) {
  if (line.Output != "-") return pdfassembly::TDestination::AtPath(line.Output);
  const platform::TResult<platform::TFileHandle> stream = platform::StandardOutputFile();
  if (!stream) return stream.Failure();
  return pdfassembly::TDestination::IntoFile(*stream, ShownOutput(line));
}

// The document the line asks for, as the library's options; progress, stop
// and the --json confirmation are the run's (Convert).
pdfassembly::TConvertOptions DocumentOptions(const TGatheredImages& gathered, const TCommandLine& line,
                                             bool checkOnly) {
  pdfassembly::TConvertOptions options;
  options.Placement = line.Placement;
  options.AcceptGreyscale = true;
  options.DryRun = checkOnly || line.DryRun;
  // Producer and date come only with texts of the user's, so that the
  // default document stays the window's, byte for byte.
  options.Info = line.Info;
  if (!options.Info.Empty()) {
    options.Info.Producer = std::string(kProgramName) + " " + JPEG_TO_PDF_VERSION;
    options.Info.CreationDate = CreationDate();
  }
  // A forgotten output name ("-o *.jpg") must not cost the photo the shell put there.
  options.ReplaceOnlyDocuments = !line.Force;
  if (line.Outline) options.Outline = PlanOutline(gathered);
  return options;
}

// What a run came to, beside the library's report.
struct TRunOutcome {
  TConvertReport Report;
  int StopSignal = 0;  // the signal that asked the run to stop, or 0
  // The report of a written document goes out while the old output is still
  // at hand (--json): lost, the document is taken back, so that status 3
  // still means that the output holds what it held.
  bool ReportedPlaced = false;
  std::optional<platform::TFailure> LostReport;
};

// Runs the library's conversion with progress on a terminal, a stop on
// Ctrl-C and, with --json, the report confirmed before the run ends.
TRunOutcome Convert(const TGatheredImages& gathered, const TCommandLine& line,
                    const pdfassembly::TDestination& destination, pdfassembly::TConvertOptions options) {
  TRunOutcome outcome;
  if (line.Json) FailWritesToBrokenPipes();
  TStopOnSignals stop;
  TProgressLine progress(platform::TStream::Error);
  // Asked for only where it can be shown: reporting progress makes the
  // library count the whole document before writing it.
  if (progress.CanShow()) {
    options.OnProgress = [&progress](const pdfassembly::TConvertProgress& p) { progress.Show(p); };
  }
  options.StopRequested = stop.Flag();
  if (line.Json && !options.DryRun) {
    options.ConfirmPlaced = [&](const TConvertReport& placed) {
      platform::TResult<void> written = PutJsonReport(placed, {}, gathered, line, kExitWritten);
      if (written) {
        outcome.ReportedPlaced = true;
      } else {
        outcome.LostReport = written.Failure();
      }
      return written;
    };
  }
  outcome.Report = pdfassembly::ConvertJpegsToPdfReporting(gathered.Paths, destination, options);
  outcome.StopSignal = stop.Received();
  return outcome;
}

// Says what the run came to, on standard error, and in its JSON report or the
// dry run's summary on standard output; answers the exit status.
int Finish(const TRunOutcome& outcome, const TGatheredImages& gathered, const TCommandLine& line, bool checkOnly,
           double start) {
  const TConvertReport& report = outcome.Report;
  const std::string output = ShownOutput(line);
  if (line.Verbose) {
    for (const pdfassembly::TImageNote& note : report.Notes)
      ReportNote(gathered.Shown(gathered.Paths.at(note.Position)), note.Reason);
  }
  if (outcome.LostReport) {
    ReportProblem("standard output", outcome.LostReport->Reason);
    // Taken back, the output holds what it held; else the library says why not.
    if (report.OutputReason != outcome.LostReport->Reason) ReportProblem(output, report.OutputReason);
    return kExitOutputFailed;
  }
  if (outcome.ReportedPlaced) return kExitWritten;
  const std::vector<std::string> imageReasons = ShownImageReasons(report);
  ReportFailures(report, imageReasons, gathered, line);
  // A folder that could not be read leaves the list incomplete: nothing is
  // written whatever the images came to.
  const int status = checkOnly && ExitStatusOf(report) == kExitWritten ? kExitUnusableImages : ExitStatusOf(report);
  if (line.Json) return WriteJsonReport(report, imageReasons, gathered, line, status);
  if (report.Result == pdfassembly::crSuccess && !checkOnly) {
    if (line.DryRun) {
      // The report is all a dry run gives: lost, the run has failed.
      if (!PrintOrReport(output + ": " + Summary(report) + " would be written; nothing written (dry run)\n")) {
        return kExitOutputFailed;
      }
    } else if (line.Verbose) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.2f s", MonotonicSeconds() - start);
      ReportNote(output, Summary(report) + ", " + seconds);
    }
  }
  return status;
}

}  // namespace

std::string ShownOutput(const TCommandLine& line) { return line.Output == "-" ? "standard output" : line.Output; }

int RunConversion(const TGatheredImages& gathered, const TCommandLine& line, bool checkOnly) {
  const platform::TResult<pdfassembly::TDestination> destination = DestinationOf(line);
  if (!destination) {
    ReportProblem(ShownOutput(line), destination.Failure().Reason);
    return kExitOutputFailed;
  }
  const double start = MonotonicSeconds();
  const TRunOutcome outcome = Convert(gathered, line, *destination, DocumentOptions(gathered, line, checkOnly));
  // Stopped on request: the old output is whole and the shell learns of the
  // interruption from how the process ended; a message would say nothing more.
  // A signal that came once the document had taken its place stopped nothing:
  // the run answers as written, so that no caller takes the new document for
  // the old one.
  if (outcome.StopSignal != 0 && outcome.Report.Result != pdfassembly::crSuccess) DieBySignal(outcome.StopSignal);
  return Finish(outcome, gathered, line, checkOnly, start);
}

}  // namespace cli
