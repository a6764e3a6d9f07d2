// SPDX-License-Identifier: MIT
// The dialog that names the PDF file to write.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace qtwindow {

class TSaveDialog : public QObject {
  Q_OBJECT

 public:
  explicit TSaveDialog(QWidget* owner);

  // Shows the dialog modally; true when the user confirmed a name. Choosing an
  // existing file asks before it is overwritten.
  bool Execute();

  // The full path chosen last time; the next Execute starts with it.
  const QString& FileName() const { return fileName_; }

 private:
  QWidget* owner_;
  QString fileName_;
};

}  // namespace qtwindow
