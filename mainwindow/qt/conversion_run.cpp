// SPDX-License-Identifier: MIT
// Running one conversion from the Qt window, on windowlogic's run states.
#include "conversion_run.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include "busy_cursor.h"
#include "conversion_progress_dialog.h"
#include "input_hold.h"

namespace qtwindow {

TConversionRun::TConversionRun(QWidget* window, std::vector<std::string> paths, std::string outputPath,
                               windowlogic::TConversionRunSeams seams)
    : window_(window), states_(std::move(paths), std::move(outputPath), std::move(seams)) {}

platform::TResult<pdfassembly::TConvertResult> TConversionRun::Execute() {
  TBusyCursor busy;
  TInputHold hold(window_, [this] { states_.AskToClose(); });
  QEventLoop waiting;
  TConversionProgressDialog dialog(static_cast<int>(states_.LatestProgress().PageCount), window_);
  QObject::connect(&dialog, &TConversionProgressDialog::StopAsked, [this] { states_.Stop(); });

  // The converting thread's news reach the window through its event queue.
  states_.Start(
      [this, &dialog] {
        QMetaObject::invokeMethod(
            &dialog, [this, &dialog] { dialog.ShowProgress(states_.LatestProgress()); }, Qt::QueuedConnection);
      },
      [&waiting] { QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection); });
  states_.StartLongRunClock(
      [&dialog](std::chrono::milliseconds after, std::function<void()> passed) {
        QTimer::singleShot(after, &dialog, std::move(passed));
      },
      [&] {
        hold.LetThrough(&dialog);
        // Under the dialog the program still works, but takes clicks again.
        QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
        dialog.show();
      });
  // The loop also ends when the program is told to quit: the run is stopped
  // then, and the program waits for it, so that no half-written file stays.
  waiting.exec();
  return states_.Finish();
}

}  // namespace qtwindow
