// jpeg-to-pdf-cli: puts JPEG images into one PDF document from the command line.
#include "program.h"

#include "command_line.h"
#include "conversion.h"
#include "image_paths.h"
#include "messages.h"

int cli::RunCommandLine(const std::vector<std::string>& args) {
  const cli::TParsedCommandLine parsed = cli::ParseCommandLine(args);
  if (!parsed.CommandLine) {
    cli::ReportUsageError(parsed.Error);
    return cli::kExitUsage;
  }
  const cli::TCommandLine& line = *parsed.CommandLine;
  // A help or version that did not reach its reader is a failure to write.
  if (line.Action == cli::TAction::Help) {
    return cli::PrintHelp() ? cli::kExitWritten : cli::kExitOutputFailed;
  }
  if (line.Action == cli::TAction::Version) {
    return cli::PrintVersion() ? cli::kExitWritten : cli::kExitOutputFailed;
  }

  std::vector<std::string> paths;
  std::string error;
  if (!cli::GatherImagePaths(line, paths, error)) {
    cli::ReportUsageError(error);
    return cli::kExitUsage;
  }
  return cli::RunConversion(paths, line.Output, line.Force);
}
