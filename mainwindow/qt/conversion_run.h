// SPDX-License-Identifier: MIT
// One conversion run from the window: the conversion works on a thread of its
// own while the window waits, painting but taking no input. A run that lasts
// past a second shows a progress dialog whose Cancel button stops it. What
// happens when is windowlogic's TRunStates; this is the Qt side of it.
#pragma once

#include <string>
#include <vector>

#include "pdfassembly/convert.h"
#include "platform/result.h"
#include "windowlogic/run_states.h"

class QWidget;

namespace qtwindow {

class TConversionRun {
 public:
  // `seams` are the tests' way into the run; the program gives none.
  TConversionRun(QWidget* window, std::vector<std::string> paths, std::string outputPath,
                 windowlogic::TConversionRunSeams seams = {});

  // Runs the conversion to its end. Answers its result; fails (Stopped) when
  // the person stopped it (Cancel, or closing the window) before it
  // succeeded, and the output path then holds what it held before.
  platform::TResult<pdfassembly::TConvertResult> Execute();

  // Whether the window was asked to close during the run; it stayed open
  // until the run ended.
  bool WindowCloseAsked() const { return states_.WindowCloseAsked(); }

 private:
  QWidget* window_;
  windowlogic::TRunStates states_;
};

}  // namespace qtwindow
