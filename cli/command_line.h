// SPDX-License-Identifier: MIT
// What the command line asks for: which images, from where, into which file,
// and how the document is to look.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdfassembly/document_info.h"
#include "pdfassembly/page_placement.h"
#include "platform/result.h"

namespace cli {

enum class TAction { Convert, Help, Version };

// One place image paths come from, in the order the command line names them.
struct TPathSource {
  bool IsList = false;  // a --files-from list; Name is its path, "-" for standard input
  std::string Name;     // otherwise the image path itself ("-": standard input), or a folder of images
};

enum class TSortOrder { None, Name, Date };

struct TCommandLine {
  TAction Action = TAction::Convert;
  std::string Output;
  std::vector<TPathSource> Sources;
  bool NullSeparated = false;  // lists separate paths by NUL bytes instead of newlines
  bool Force = false;          // replace an existing output even if it is no PDF document
  bool Recursive = false;      // folders are searched all the way down
  TSortOrder Sort = TSortOrder::None;
  // Set when any of --page-size, --fit, --margin, --dpi, --rotate,
  // --ignore-orientation is given.
  std::optional<pdfassembly::TPagePlacement> Placement;
  // Title, author, subject and keywords as given (Producer and date are the run's).
  pdfassembly::TDocumentInfo Info;
  bool Outline = false;  // a bookmark per photo (and per folder)
  bool DryRun = false;
  bool Json = false;  // the report as one JSON object on standard output
  bool Verbose = false;
};

// Reads the arguments after the program name. Options may come before, between
// or after the images until "--"; short options may be bundled ("-0o out.pdf").
// Fails (Refused) with the usage error's reason when they make no command line.
[[nodiscard]] platform::TResult<TCommandLine> ParseCommandLine(const std::vector<std::string>& args);

}  // namespace cli
