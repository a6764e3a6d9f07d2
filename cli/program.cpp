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
  if (line.Action == cli::TAction::Help) {
    cli::PrintHelp();
    return cli::kExitWritten;
  }
  if (line.Action == cli::TAction::Version) {
    cli::PrintVersion();
    return cli::kExitWritten;
  }

  std::vector<std::string> paths;
  std::string error;
  if (!cli::GatherImagePaths(line, paths, error)) {
    cli::ReportUsageError(error);
    return cli::kExitUsage;
  }
  return cli::RunConversion(paths, line.Output);
}
