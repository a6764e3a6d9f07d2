// Running the library's conversion for the command line.
#include "conversion.h"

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
    ReportProblem(paths.at(problem.Position), problem.Reason);
  }
  // The library words a reason for every output failure.
  if (!report.OutputReason.empty()) ReportProblem(output, report.OutputReason);
}

int ExitStatusOf(const TConvertReport& report) {
  if (report.Result == pdfassembly::crSuccess) return kExitWritten;
  if (report.Result >= 0) return kExitUnusableImages;
  return kExitOutputFailed;
}

}  // namespace

int RunConversion(const std::vector<std::string>& paths, const std::string& output) {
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
