// SPDX-License-Identifier: MIT
// The table of options and the help made from it.
#include "option_table.h"

#include <array>

namespace cli {
namespace {

using enum TOptionId;

constexpr std::array kOptions = {
    TOptionSpec{Output, 'o', "output", "FILE", "write the document to FILE"},
    TOptionSpec{FilesFrom, 0, "files-from", "LIST",
                "also read image paths from LIST, one per line;\n'-' reads them from standard input"},
    TOptionSpec{Null, '0', "null", nullptr, "paths in lists are separated by NUL bytes"},
    TOptionSpec{Force, 0, "force", nullptr, "replace FILE even if it is not a PDF document"},
    TOptionSpec{Recursive, 'r', "recursive", nullptr, "take the JPEGs in the folders below named folders too"},
    TOptionSpec{Sort, 0, "sort", "ORDER",
                "name (natural order), date (taken, else modified)\nor none (as given; the default)"},
    TOptionSpec{PageSize, 0, "page-size", "SIZE",
                "A3, A4, A5, Letter, Legal or WxH with mm, cm, in or\npt (210x297mm); add -portrait or -landscape to pin it"},
    TOptionSpec{Fit, 0, "fit", "HOW", "into (the default), fill or exact"},
    TOptionSpec{Margin, 0, "margin", "LENGTH", "white margin around the photo (e.g. 10mm); default 0"},
    TOptionSpec{Dpi, 0, "dpi", "auto|N", "the photos' resolution: from each file, or N dots\nper inch"},
    TOptionSpec{Title, 0, "title", "TEXT", "the document's title"},
    TOptionSpec{Author, 0, "author", "TEXT", "the document's author"},
    TOptionSpec{Subject, 0, "subject", "TEXT", "the document's subject"},
    TOptionSpec{Keywords, 0, "keywords", "TEXT", "the document's keywords"},
    TOptionSpec{DryRun, 'n', "dry-run", nullptr, "check everything and report; write nothing"},
    TOptionSpec{Verbose, 'v', "verbose", nullptr, "say what of each photo is ignored, and pages,\nbytes and time at the end"},
    TOptionSpec{Help, 0, "help", nullptr, "show this help and exit"},
    TOptionSpec{Version, 0, "version", nullptr, "show the version and exit"},
};

// Help texts start in this column.
constexpr size_t kHelpColumn = 25;

}  // namespace

std::span<const TOptionSpec> Options() { return kOptions; }

const TOptionSpec* FindLongOption(std::string_view name) {
  for (const TOptionSpec& option : kOptions) {
    if (name == option.Long) return &option;
  }
  return nullptr;
}

const TOptionSpec* FindShortOption(char letter) {
  for (const TOptionSpec& option : kOptions) {
    if (option.Short != 0 && option.Short == letter) return &option;
  }
  return nullptr;
}

std::string OptionsHelp() {
  std::string help;
  for (const TOptionSpec& option : kOptions) {
    std::string entry = option.Short != 0 ? std::string("  -") + option.Short + ", " : "      ";
    entry += std::string("--") + option.Long;
    if (option.ValueName != nullptr) entry += std::string("=") + option.ValueName;
    entry += entry.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - entry.size(), ' ')
                                             : "\n" + std::string(kHelpColumn, ' ');
    for (const char c : std::string_view(option.Help)) {
      entry += c;
      if (c == '\n') entry += std::string(kHelpColumn, ' ');
    }
    help += entry + "\n";
  }
  return help;
}

}  // namespace cli
