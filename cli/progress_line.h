// SPDX-License-Identifier: MIT
// Progress of a long run on one line of the terminal.
#pragma once

#include <string>

#include "pdfassembly/convert.h"
#include "platform/standard_streams.h"

namespace cli {

// Shows progress on stream only when it is a terminal and the run has lasted over
// a second, so quick runs and redirected output see none of it. The line is
// redrawn in place a few times a second and cleared when the object goes.
class TProgressLine {
 public:
  explicit TProgressLine(platform::TStream stream);
  ~TProgressLine();
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // Whether progress can ever be shown; when not, the run need not report it.
  bool CanShow() const { return terminal_; }
  void Show(const pdfassembly::TConvertProgress& progress);

 private:
  // Removes the line, so that messages after it start on a clean line.
  void Clear();

  platform::TStream stream_;
  bool terminal_;
  double start_;
  double lastDrawn_ = -1;
  bool shown_ = false;
};

}  // namespace cli
