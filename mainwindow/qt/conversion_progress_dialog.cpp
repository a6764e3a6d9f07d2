// SPDX-License-Identifier: MIT
// The progress dialog of a long conversion: its bar, its texts and its Cancel button.
#include "conversion_progress_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "windowlogic/progress_text.h"

namespace qtwindow {

QString ProgressText(const pdfassembly::TConvertProgress& progress) {
  return QString::fromStdString(windowlogic::ProgressText(progress));
}

TConversionProgressDialog::TConversionProgressDialog(int pageCount, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(owner != nullptr ? owner->windowTitle() : QString());
  setWindowModality(Qt::ApplicationModal);
  label_ = new QLabel(this);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::rejected, this, &TConversionProgressDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  layout->addWidget(buttons);
  // Room for the longest text it will show, so that it never changes size.
  const pdfassembly::TConvertProgress widest{size_t(pageCount), size_t(pageCount), 999'900'000'000, 999'900'000'000};
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(ProgressText(widest)));

  pdfassembly::TConvertProgress start;
  start.PageCount = static_cast<size_t>(pageCount);
  ShowProgress(start);
  bar_->setRange(0, 0);  // busy until the run knows the document's size
}

void TConversionProgressDialog::ShowProgress(const pdfassembly::TConvertProgress& progress) {
  label_->setText(ProgressText(progress));
  if (progress.DocumentSize > 0) {
    // Thousandths of the document fit the bar's int range whatever its size.
    bar_->setRange(0, windowlogic::kProgressSteps);
    bar_->setValue(windowlogic::ProgressPermille(progress));
  }
}

void TConversionProgressDialog::reject() {
  // The run stops at its next step; the window waits for it, not the dialog.
  cancel_->setEnabled(false);
  emit StopAsked();
  QDialog::reject();
}

}  // namespace qtwindow
