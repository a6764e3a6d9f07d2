// Running the library's conversion for the command line.
#include "conversion.h"

#include "image_paths.h"
#include "messages.h"
#include "pdfassembly/convert.h"
#include "progress_line.h"
#include "standard_streams.h"
#include "stop_signals.h"

namespace cli {
namespace {

using pdfassembly::TConvertReport;

// Says on standard error why the run failed, one line per problem.
void ReportFailures(const TConvertReport& report, const std::vector<std::string>& paths,
                    const std::string& output) {
  for (const pdfassembly::TImageProblem& problem : report.UnusableImages) {
    const std::string& path = paths.at(problem.Position);
    // "-o album.pdf *" run a second time lists the album among the images:
    // "not a JPEG file" would not say why it is there.
    ReportProblem(path, NameOneFile(path, output) ? "is the output named by -o, not an image" : problem.Reason);
  }
  // The library words a reason for every output failure; only this program
  // knows how to overrule the one refusal that may be overruled.
  std::string reason = report.OutputReason;
  if (reason.ends_with(pdfassembly::kNotReplaced)) reason += " (use --force to replace it)";
  if (!reason.empty()) ReportProblem(output, reason);
}

int ExitStatusOf(const TConvertReport& report) {
  if (report.Result == pdfassembly::crSuccess) return kExitWritten;
  if (report.Result >= 0) return kExitUnusableImages;
  return kExitOutputFailed;
}

}  // namespace

int RunConversion(const std::vector<std::string>& paths, const std::string& output, bool force) {
  TConvertReport report;
  int stopSignal = 0;
  {
    TStopOnSignals stop;
    TProgressLine progress(kStandardError);
    pdfassembly::TConvertOptions options;
    // Asked for only where it can be shown: reporting progress makes the
    // library count the whole document before writing it.
    if (progress.CanShow()) {
      options.OnProgress = [&progress](const pdfassembly::TConvertProgress& p) { progress.Show(p); };
    }
    options.StopRequested = stop.Flag();
    // A forgotten output name ("-o *.jpg") must not cost the photo the shell put there.
    options.ReplaceOnlyDocuments = !force;
    report = pdfassembly::ConvertJpegsToPdfReporting(paths, output, options);
    stopSignal = stop.Received();
  }
  // Stopped on request: the old output is whole and the shell learns of the
  // interruption from how the process ended; a message would say nothing more.
  // A signal that came once the document had taken its place stopped nothing:
  // the run answers as written, so that no caller takes the new document for
  // the old one.
  if (stopSignal != 0 && report.Result != pdfassembly::crSuccess) DieBySignal(stopSignal);
  ReportFailures(report, paths, output);
  return ExitStatusOf(report);
}

}  // namespace cli
