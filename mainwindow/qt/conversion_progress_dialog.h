// SPDX-License-Identifier: MIT
// The modal dialog that a long conversion shows: pages and bytes written so
// far against the whole, and a button that stops the run.
#pragma once

#include <QDialog>

#include "pdfassembly/convert.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qtwindow {

class TConversionProgressDialog : public QDialog {
  Q_OBJECT

 public:
  // `pageCount` is shown until the run reports figures of its own.
  TConversionProgressDialog(int pageCount, QWidget* owner);

  // Shows how far the run has come.
  void ShowProgress(const pdfassembly::TConvertProgress& progress);
  QPushButton* CancelButton() const { return cancel_; }
  QLabel* ProgressLabel() const { return label_; }

 signals:
  // Cancel pressed, Escape or the window's close button: the run is to stop.
  void StopAsked();

 public slots:
  void reject() override;

 private:
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* cancel_;
};

// "37 / 100 sehife, 112.4 MB / 301.2 MB": pages and bytes written of the whole.
QString ProgressText(const pdfassembly::TConvertProgress& progress);

}  // namespace qtwindow
