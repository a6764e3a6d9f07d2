// SPDX-License-Identifier: MIT
// Reading the values of the layout options: paper sizes, lengths, resolutions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdfassembly/page_placement.h"

namespace cli {

// A paper size and how it is pinned.
struct TPaper {
  double Width = 0;  // points
  double Height = 0;
  pdfassembly::TPaperTurn Turn = pdfassembly::TPaperTurn::Auto;
};

// "A4", "b5", "letter", "Tabloid", "A5-landscape", "210x297mm", "8.5x11in-portrait", "595x842pt";
// nothing for anything else.
std::optional<TPaper> ParsePaper(std::string_view text);
// Whether both sides are 1 to 14400 points.
bool PaperSidesInRange(const TPaper& paper);
// "10mm", "0.5in", "1cm", "12pt", "0"; nothing for anything else, negative
// lengths included.
std::optional<double> ParseLength(std::string_view text);
// One length for every side ("10mm"), two for top and bottom, then left and
// right ("10mm,20mm"), or four for top, right, bottom, left
// ("5mm,10mm,15mm,20mm"), each as ParseLength reads it and at most
// kLargestLength; nothing for anything else.
std::optional<pdfassembly::TMargins> ParseMargins(std::string_view text);
// A plain number above 0 ("300", "299.5"); nothing otherwise.
std::optional<double> ParsePositiveNumber(std::string_view text);

// The largest paper side and margin taken: 200 inches, the largest page
// common readers show; the smallest paper side, one point.
inline constexpr double kLargestLength = pdfassembly::kLargestPageSide;
inline constexpr double kSmallestPaperSide = pdfassembly::kSmallestPageSide;
// The resolutions taken, in dots per inch.
inline constexpr double kLeastDpi = 1;
inline constexpr double kMostDpi = 65535;

}  // namespace cli
