// SPDX-License-Identifier: MIT
// jpeg-to-pdf-cli: puts JPEG images into one PDF document from the command line.
#include "program.h"

#include <cstdint>
#include <optional>

#include "command_line.h"
#include "conversion.h"
#include "image_paths.h"
#include "messages.h"
#include "platform/standard_streams.h"
#include "source_date.h"

int cli::RunCommandLine(const std::vector<std::string>& args) {
  const platform::TResult<cli::TCommandLine> parsed = cli::ParseCommandLine(args);
  if (!parsed) {
    cli::ReportUsageError(parsed.Failure().Reason);
    return cli::kExitUsage;
  }
  const cli::TCommandLine& line = *parsed;
  // A help or version that did not reach its reader is a failure to write.
  if (line.Action == cli::TAction::Help) {
    return cli::PrintHelp() ? cli::kExitWritten : cli::kExitOutputFailed;
  }
  if (line.Action == cli::TAction::Version) {
    return cli::PrintVersion() ? cli::kExitWritten : cli::kExitOutputFailed;
  }

  // A malformed date would make the document not the one the build asked for.
  if (const platform::TResult<std::optional<int64_t>> date = cli::ReadSourceDate(); !date) {
    cli::ReportProblem(cli::kSourceDateVariable, date.Failure().Reason);
    return cli::kExitUsage;
  }

  // A document on a terminal would only garble it.
  if (line.Output == "-" && !line.DryRun && platform::IsTerminal(platform::TStream::Output)) {
    cli::ReportUsageError("standard output is a terminal; redirect it to a file or a program, or name a file with -o");
    return cli::kExitUsage;
  }
  cli::TGatheredImages gathered;
  const platform::TResult<void> usable = cli::GatherImagePaths(line, gathered);
  for (const cli::TUnreadableFolder& folder : gathered.UnreadableFolders) {
    cli::ReportProblem(folder.Path, folder.Reason);
  }
  if (!gathered.EmptyFolder.empty()) {
    cli::ReportProblem(gathered.EmptyFolder, "no images found");
    return cli::kExitUsage;
  }
  if (!usable) {
    cli::ReportUsageError(usable.Failure().Reason);
    return cli::kExitUsage;
  }
  // A folder that could not be read leaves the list incomplete: the images
  // found are still checked, so that every problem shows in one run, but
  // nothing is written.
  return cli::RunConversion(gathered, line, !gathered.UnreadableFolders.empty());
}
