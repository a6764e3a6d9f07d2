// SPDX-License-Identifier: MIT
#include "conversion_run.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <thread>

#include "busy_cursor.h"
#include "conversion_progress_dialog.h"
#include "input_hold.h"

namespace qtwindow {

namespace {

// Runs shorter than this show nothing but the busy cursor.
constexpr int kLongRunMs = 1000;

// Calls `passed` once the run has lasted kLongRunMs, unless a test decides.
void StartLongRunClock(QObject* run, std::function<void()> passed) {
  if (const auto& seam = ConversionRunSeams().StartLongRunClock) {
    // The test may call it at any time; after the run it does nothing.
    return seam(run, [guard = QPointer<QObject>(run), passed = std::move(passed)] {
      if (guard) passed();
    });
  }
  QTimer::singleShot(kLongRunMs, run, std::move(passed));
}

}  // namespace

TConversionRunSeams& ConversionRunSeams() {
  static TConversionRunSeams seams;
  return seams;
}

TConversionRun::TConversionRun(QWidget* window, std::vector<std::string> paths, std::string outputPath)
    : window_(window), paths_(std::move(paths)), outputPath_(std::move(outputPath)) {}

std::optional<pdfassembly::TConvertResult> TConversionRun::Execute() {
  std::atomic<bool> stop = false;
  std::atomic<bool> finished = false;
  const TConversionRunSeams seams = ConversionRunSeams();
  TBusyCursor busy;
  TInputHold hold(window_, [&] {
    closeAsked_ = true;
    stop = true;
  });
  QEventLoop waiting;
  TConversionProgressDialog dialog(static_cast<int>(paths_.size()), window_);
  QObject::connect(&dialog, &TConversionProgressDialog::StopAsked, [&] { stop = true; });

  pdfassembly::TConvertOptions options;
  options.StopRequested = &stop;
  options.OnProgress = [&](const pdfassembly::TConvertProgress& progress) {
    QMetaObject::invokeMethod(
        &dialog, [&dialog, progress] { dialog.ShowProgress(progress); }, Qt::QueuedConnection);
    if (seams.AfterProgress) seams.AfterProgress(progress);
  };

  pdfassembly::TConvertReport report;
  std::thread worker([&] {
    if (seams.BeforeConverting) seams.BeforeConverting();
    report = pdfassembly::ConvertJpegsToPdfReporting(paths_, outputPath_, options);
    finished = true;
    QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
  });

  StartLongRunClock(&dialog, [&] {
    if (stop || finished) return;
    hold.LetThrough(&dialog);
    // Under the dialog the program still works, but takes clicks again.
    QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
    dialog.show();
  });
  waiting.exec();
  // The loop also ends when the program is told to quit: the run is stopped
  // then, and the program waits for it, so that no half-written file stays.
  if (!finished) stop = true;
  worker.join();

  if (stop && report.Result != pdfassembly::crSuccess) return std::nullopt;
  return report.Result;
}

}  // namespace qtwindow
