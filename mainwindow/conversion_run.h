// SPDX-License-Identifier: MIT
// One conversion run from the window: the conversion works on a thread of its
// own while the window waits, painting but taking no input. A run that lasts
// past a second shows a progress dialog whose Cancel button stops it.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"

class QWidget;

namespace qtwindow {

class TConversionRun {
 public:
  TConversionRun(QWidget* window, std::vector<std::string> paths, std::string outputPath);

  // Runs the conversion to its end. Answers its result, or nothing when the
  // person stopped it (Cancel, or closing the window) before it succeeded; the
  // output path then holds what it held before.
  std::optional<pdfassembly::TConvertResult> Execute();

  // Whether the window was asked to close during the run; it stayed open
  // until the run ended.
  bool WindowCloseAsked() const { return closeAsked_; }

 private:
  QWidget* window_;
  std::vector<std::string> paths_;
  std::string outputPath_;
  bool closeAsked_ = false;
};

// Where the window tests step into a run. Empty members keep the program's
// own behaviour.
struct TConversionRunSeams {
  // Called on the converting thread before the conversion starts.
  std::function<void()> BeforeConverting;
  // Called on the converting thread after each progress report.
  std::function<void(const pdfassembly::TConvertProgress&)> AfterProgress;
  // Called on the interface thread as the run starts, in place of the
  // one-second timer: calls `passed` (on the interface thread, while `run`
  // lives) when the run counts as long and the progress dialog is to show.
  std::function<void(QObject* run, std::function<void()> passed)> StartLongRunClock;
};
TConversionRunSeams& ConversionRunSeams();

}  // namespace qtwindow
