// SPDX-License-Identifier: MIT
// The one-line progress display.
#include "progress_line.h"

#include <cstdint>
#include <cstdio>

#include "monotonic_clock.h"

namespace cli {
namespace {

constexpr double kQuietSeconds = 1.0;    // runs shorter than this show nothing
constexpr double kRedrawSeconds = 0.25;  // at most four redraws a second

// Bytes in decimal units: "812 B", "20.5 kB", "112.4 MB", "2.31 GB".
std::string ByteCount(uint64_t bytes) {
  char text[32];
  const double value = static_cast<double>(bytes);
  if (bytes < 1000) std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
  else if (bytes < 1000000) std::snprintf(text, sizeof text, "%.1f kB", value / 1e3);
  else if (bytes < 1000000000) std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
  else std::snprintf(text, sizeof text, "%.2f GB", value / 1e9);
  return text;
}

// "37 of 100 pages, 112.4 MB of 301.2 MB, 85.3 MB/s" after seconds of running.
std::string ProgressText(const pdfassembly::TConvertProgress& progress, double seconds) {
  const uint64_t rate = seconds > 0 ? static_cast<uint64_t>(static_cast<double>(progress.BytesWritten) / seconds) : 0;
  return std::to_string(progress.PagesWritten) + " of " + std::to_string(progress.PageCount) + " pages, " +
         ByteCount(progress.BytesWritten) + " of " + ByteCount(progress.DocumentSize) + ", " + ByteCount(rate) + "/s";
}

}  // namespace

TProgressLine::TProgressLine(platform::TStream stream)
    : stream_(stream), terminal_(platform::IsTerminal(stream)), start_(MonotonicSeconds()) {}

TProgressLine::~TProgressLine() { Clear(); }

void TProgressLine::Show(const pdfassembly::TConvertProgress& progress) {
  if (!terminal_) return;
  const double now = MonotonicSeconds();
  const double elapsed = now - start_;
  if (elapsed <= kQuietSeconds || (shown_ && now - lastDrawn_ < kRedrawSeconds)) return;
  std::string text = ProgressText(progress, elapsed);
  // A line wider than the terminal would wrap, and the next redraw would only
  // return to the start of its last part.
  const size_t columns = platform::TerminalColumns(stream_);
  if (columns > 1 && text.size() >= columns) text.resize(columns - 1);
  // A line that cannot be written leaves the run as it is.
  (void)platform::WriteAll(stream_, platform::LineClearing(stream_) + text);
  shown_ = true;
  lastDrawn_ = now;
}

void TProgressLine::Clear() {
  if (!shown_) return;
  (void)platform::WriteAll(stream_, platform::LineClearing(stream_));
  shown_ = false;
}

}  // namespace cli
