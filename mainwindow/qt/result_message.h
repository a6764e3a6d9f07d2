// SPDX-License-Identifier: MIT
// The message box that tells the user how a conversion ended.
#pragma once

#include <QMessageBox>
#include <QString>

#include "pdfassembly/convert.h"

class QWidget;

namespace qtwindow {

struct TResultMessage {
  QMessageBox::Icon icon;
  QString caption;
  QString text;
};

// The box's icon, caption and text for one result of ConvertJpegsToPdf.
TResultMessage ResultMessageFor(pdfassembly::TConvertResult result);

// Shows that message modally over `owner`, centred on the screen, with one OK button.
void ShowResultMessage(QWidget* owner, pdfassembly::TConvertResult result);

}  // namespace qtwindow
