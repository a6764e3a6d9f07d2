// SPDX-License-Identifier: MIT
// Paper sizes, lengths and resolutions as a person types them.
#include "layout_values.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace cli {
namespace {

using pdfassembly::TPaperTurn;

constexpr double kPointsPerMillimetre = 72 / 25.4;

struct TNamedPaper {
  const char* Name;
  double WidthMm;
  double HeightMm;
};
// The ISO 216 A and B series; Letter, Legal and Tabloid are defined in
// inches, and as millimetres they are exact too. Ledger is Tabloid lying on
// its side, which is all that tells the two apart.
constexpr std::array<TNamedPaper, 18> kPapers = {{
    {"a0", 841, 1189},
    {"a1", 594, 841},
    {"a2", 420, 594},
    {"a3", 297, 420},
    {"a4", 210, 297},
    {"a5", 148, 210},
    {"a6", 105, 148},
    {"b0", 1000, 1414},
    {"b1", 707, 1000},
    {"b2", 500, 707},
    {"b3", 353, 500},
    {"b4", 250, 353},
    {"b5", 176, 250},
    {"b6", 125, 176},
    {"letter", 215.9, 279.4},
    {"legal", 215.9, 355.6},
    {"tabloid", 279.4, 431.8},
    {"ledger", 431.8, 279.4},
}};

struct TUnit {
  const char* Suffix;
  double Points;
};
constexpr std::array<TUnit, 4> kUnits = {{
    {"mm", kPointsPerMillimetre},
    {"cm", 10 * kPointsPerMillimetre},
    {"in", 72},
    {"pt", 1},
}};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Digits with at most one decimal point, nothing else (no sign, no exponent).
std::optional<double> PlainNumber(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      std::count(text.begin(), text.end(), '.') > 1 || text == ".") {
    return std::nullopt;
  }
  // strtod, not from_chars: the C++ library of the browser build has no
  // from_chars for doubles. It reads in the C locale, which the program never
  // changes, and rounds correctly as from_chars does.
  const std::string digits(text);
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size()) return std::nullopt;
  return value;
}

// The unit a length ends with, which is removed from text; nothing when none fits.
std::optional<double> TakeUnit(std::string_view& text) {
  for (const TUnit& unit : kUnits) {
    if (text.ends_with(unit.Suffix)) {
      text.remove_suffix(std::string_view(unit.Suffix).size());
      return unit.Points;
    }
  }
  return std::nullopt;
}

// "WxH" with a unit after H, in points.
std::optional<TPaper> SizedPaper(std::string_view text) {
  const std::optional<double> unit = TakeUnit(text);
  const size_t by = text.find('x');
  if (!unit || by == std::string_view::npos) return std::nullopt;
  const std::optional<double> width = PlainNumber(text.substr(0, by));
  const std::optional<double> height = PlainNumber(text.substr(by + 1));
  if (!width || !height) return std::nullopt;
  return TPaper{*width * *unit, *height * *unit};
}

}  // namespace

std::optional<TPaper> ParsePaper(std::string_view original) {
  const std::string lowered = Lowered(original);
  std::string_view text = lowered;
  TPaperTurn turn = TPaperTurn::Auto;
  if (text.ends_with("-portrait")) {
    turn = TPaperTurn::Portrait;
    text.remove_suffix(9);
  } else if (text.ends_with("-landscape")) {
    turn = TPaperTurn::Landscape;
    text.remove_suffix(10);
  }
  std::optional<TPaper> paper;
  for (const TNamedPaper& named : kPapers) {
    if (text == named.Name) paper = TPaper{named.WidthMm * kPointsPerMillimetre, named.HeightMm * kPointsPerMillimetre};
  }
  // A paper named wider than high stands that way unless pinned otherwise.
  if (paper && paper->Width > paper->Height && turn == TPaperTurn::Auto) turn = TPaperTurn::Landscape;
  if (!paper) paper = SizedPaper(text);
  if (!paper) return std::nullopt;
  paper->Turn = turn;
  return paper;
}

bool PaperSidesInRange(const TPaper& paper) {
  auto inRange = [](double side) { return side >= kSmallestPaperSide && side <= kLargestLength; };
  return inRange(paper.Width) && inRange(paper.Height);
}

std::optional<double> ParseLength(std::string_view text) {
  const std::string lowered = Lowered(text);
  std::string_view rest = lowered;
  const std::optional<double> unit = TakeUnit(rest);
  const std::optional<double> number = PlainNumber(rest);
  if (!number) return std::nullopt;
  // A bare number is taken only when it is 0, which needs no unit.
  if (!unit && *number != 0) return std::nullopt;
  return *number * unit.value_or(1);
}

std::optional<pdfassembly::TMargins> ParseMargins(std::string_view text) {
  std::vector<double> sides;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    const std::optional<double> side = ParseLength(text.substr(start, comma - start));
    if (!side || *side > kLargestLength) return std::nullopt;
    sides.push_back(*side);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  switch (sides.size()) {
    case 1: return pdfassembly::TMargins(sides[0]);
    case 2: return pdfassembly::TMargins(sides[0], sides[1], sides[0], sides[1]);
    case 4: return pdfassembly::TMargins(sides[0], sides[1], sides[2], sides[3]);
    default: return std::nullopt;
  }
}

std::optional<double> ParsePositiveNumber(std::string_view text) {
  const std::optional<double> number = PlainNumber(text);
  if (!number || *number <= 0) return std::nullopt;
  return number;
}

}  // namespace cli
