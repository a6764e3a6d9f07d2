// SPDX-License-Identifier: MIT
// The table of options and the help made from it.
#include "option_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace cli {
namespace {

using enum TOptionId;

// Blank-separated words for the Words field of page-size. The blank after "Ledger" matters: the
// two literals are joined as they stand, and without it "Ledger" and "A4-portrait" would become
// one word.
constexpr const char* kPaperWords =
    "A0 A1 A2 A3 A4 A5 A6 B0 B1 B2 B3 B4 B5 B6 Letter Legal Tabloid Ledger "
    "A4-portrait A4-landscape Letter-portrait Letter-landscape";

// The row order is the order of the help, and it also settles ties in NearestLongOption. The array
// takes its size from the rows, so a new option needs no count changed. Help texts are wrapped by
// hand with "\n", as OptionsHelp does not break long lines. The '0' of null is the character, not
// the 0 that means no short form.
constexpr std::array kOptions = {
    TOptionSpec{Output, 'o', "output", "FILE", "write the document to FILE; '-' writes it to\nstandard output"},
    TOptionSpec{FilesFrom, 0, "files-from", "LIST",
                "also read image paths from LIST, one per line;\n'-' reads them from standard input"},
    TOptionSpec{Null, '0', "null", nullptr, "paths in lists are separated by NUL bytes"},
    TOptionSpec{Force, 0, "force", nullptr, "replace FILE even if it is not a PDF document"},
    TOptionSpec{Recursive, 'r', "recursive", nullptr, "take the JPEGs in the folders below named folders too"},
    TOptionSpec{Sort, 0, "sort", "ORDER",
                "name (natural order), date (taken, else modified)\nor none (as given; the default)", "name date none"},
    TOptionSpec{PageSize, 0, "page-size", "SIZE",
                "A0-A6, B0-B6, Letter, Legal, Tabloid, Ledger or WxH\nwith mm, cm, in or pt (210x297mm); add "
                "-portrait\nor -landscape to pin it",
                kPaperWords},
    TOptionSpec{Fit, 0, "fit", "HOW",
                "into (the default), fill, exact, shrink (into,\nnever larger) or enlarge (into, never smaller)",
                "into fill exact shrink enlarge"},
    TOptionSpec{Margin, 0, "margin", "LENGTH",
                "white margin around the photo (e.g. 10mm); two\n(top and bottom, sides) or four (top, right,\nbottom, "
                "left) with commas; default 0"},
    TOptionSpec{Dpi, 0, "dpi", "auto|N", "the photos' resolution: from each file, or N dots\nper inch", "auto"},
    TOptionSpec{Rotate, 0, "rotate", "DEGREES",
                "turn every page 90, 180 or 270 degrees clockwise\nafter its EXIF orientation", "0 90 180 270"},
    TOptionSpec{IgnoreOrientation, 0, "ignore-orientation", nullptr,
                "lay every photo out as stored, without its EXIF\norientation"},
    TOptionSpec{Outline, 0, "outline", nullptr,
                "a bookmark per photo, titled with its file name,\nunder one per folder named"},
    TOptionSpec{Title, 0, "title", "TEXT", "the document's title"},
    TOptionSpec{Author, 0, "author", "TEXT", "the document's author"},
    TOptionSpec{Subject, 0, "subject", "TEXT", "the document's subject"},
    TOptionSpec{Keywords, 0, "keywords", "TEXT", "the document's keywords"},
    TOptionSpec{DryRun, 'n', "dry-run", nullptr, "check everything and report; write nothing"},
    TOptionSpec{Json, 0, "json", nullptr, "the report on standard output as one JSON object"},
    TOptionSpec{Verbose, 'v', "verbose", nullptr,
                "say what of each photo is ignored, and pages,\nbytes and time at the end"},
    TOptionSpec{Help, 0, "help", nullptr, "show this help and exit"},
    TOptionSpec{Version, 0, "version", nullptr, "show the version and exit"},
};

// Help texts start in this column.
constexpr size_t kHelpColumn = 25;

// The least number of single-letter edits, or swaps of two neighbours, that
// turn one text into the other (optimal string alignment distance).
size_t EditDistance(std::string_view from, std::string_view to) {
  // d[i][j] is the distance between the first i letters of from and the first j of to; the extra
  // row and column stand for empty beginnings.
  std::vector<std::vector<size_t>> d(from.size() + 1, std::vector<size_t>(to.size() + 1));
  for (size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= from.size(); ++i) {
    for (size_t j = 1; j <= to.size(); ++j) {
      const size_t changed = from[i - 1] == to[j - 1] ? 0 : 1;
      // The cheapest of dropping a letter of from, adding one of to, or keeping or changing the
      // last letter.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + changed});
      // Two swapped neighbours count as one edit instead of two changes: "ouptut" is 1 from
      // "output". The tests on i and j come first because the indices are unsigned and would wrap
      // below zero.
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[from.size()][to.size()];
}

}  // namespace

// The span and the pointers returned below refer to the static table, so they stay valid for the
// whole run.
std::span<const TOptionSpec> Options() { return kOptions; }

const TOptionSpec* FindLongOption(std::string_view name) {
  for (const TOptionSpec& option : kOptions) {
    if (name == option.Long) return &option;
  }
  return nullptr;
}

const TOptionSpec* FindShortOption(char letter) {
  for (const TOptionSpec& option : kOptions) {
    // Without the test for 0, a NUL letter would match the first option that has no short form.
    if (option.Short != 0 && option.Short == letter) return &option;
  }
  return nullptr;
}

const TOptionSpec* NearestLongOption(std::string_view name) {
  // Two mistakes in a short name could make it any other short name.
  const size_t allowed = name.size() <= 4 ? 1 : 2;
  const TOptionSpec* nearest = nullptr;
  // Starting one above the limit lets the strict comparison below accept distances up to allowed;
  // among equally near options the earlier row wins.
  size_t nearestDistance = allowed + 1;
  for (const TOptionSpec& option : kOptions) {
    const size_t distance = EditDistance(name, option.Long);
    if (distance < nearestDistance) {
      nearest = &option;
      nearestDistance = distance;
    }
  }
  // A name that begins a single option the way "--recur" does means it.
  if (nearest == nullptr && !name.empty()) {
    for (const TOptionSpec& option : kOptions) {
      if (!std::string_view(option.Long).starts_with(name)) continue;
      // A second option with the same beginning makes the name ambiguous, so none is suggested:
      // "ou" begins both output and outline.
      if (nearest != nullptr) return nullptr;
      nearest = &option;
    }
  }
  return nearest;
}

std::string OptionsHelp() {
  std::string help;
  for (const TOptionSpec& option : kOptions) {
    // The six blanks are as wide as "  -o, ", so the long names line up with or without a letter.
    std::string entry = option.Short != 0 ? std::string("  -") + option.Short + ", " : "      ";
    entry += std::string("--") + option.Long;
    if (option.ValueName != nullptr) entry += std::string("=") + option.ValueName;
    // At least two blanks part an option from its help. "  -o, --output=FILE" has 19 characters
    // and gets 6 blanks; "      --ignore-orientation" has 26, so its help starts on the next line.
    // The check also keeps the unsigned subtraction from wrapping.
    entry += entry.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - entry.size(), ' ')
                                             : "\n" + std::string(kHelpColumn, ' ');
    for (const char c : std::string_view(option.Help)) {
      entry += c;
      // Further lines of a help text are indented to the same column.
      if (c == '\n') entry += std::string(kHelpColumn, ' ');
    }
    help += entry + "\n";
  }
  return help;
}

}  // namespace cli
