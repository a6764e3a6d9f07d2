// SPDX-License-Identifier: MIT
// Every option of the command line, once: the parser reads it, --help prints
// it, and a test holds the manual page to it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cli {

enum class TOptionId {
  Output,
  FilesFrom,
  Null,
  Force,
  Recursive,
  Sort,
  PageSize,
  Fit,
  Margin,
  Dpi,
  Rotate,
  IgnoreOrientation,
  Outline,
  Title,
  Author,
  Subject,
  Keywords,
  DryRun,
  Json,
  Verbose,
  Help,
  Version,
};

struct TOptionSpec {
  TOptionId Id;
  char Short;             // the one-letter form, or 0 when there is none
  const char* Long;       // the long form, without its dashes
  const char* ValueName;  // what its value is called in the help, or nullptr for a flag
  const char* Help;       // its help text; "\n" starts a further line
  // The values a shell completes for it, separated by blanks, or nullptr.
  const char* Words = nullptr;
};

// The options, in the order the help lists them.
std::span<const TOptionSpec> Options();

// The option of that long name or letter, or nullptr.
const TOptionSpec* FindLongOption(std::string_view name);
const TOptionSpec* FindShortOption(char letter);

// The known long option nearest to name, one typing mistake or two away (a
// letter left out, added, changed, or two swapped), or nullptr when none is
// that near.
const TOptionSpec* NearestLongOption(std::string_view name);

// The options part of --help: one entry per option, its help aligned after it.
std::string OptionsHelp();

}  // namespace cli
