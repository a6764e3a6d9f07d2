// SPDX-License-Identifier: MIT
// The dialog that picks the pictures to add: a file-open dialog with a preview
// of the highlighted picture beside the file list.
#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace qtwindow {

class TOpenPictureDialog : public QObject {
  Q_OBJECT

 public:
  explicit TOpenPictureDialog(QWidget* owner);

  // Shows the dialog modally; true when the user confirmed a selection.
  bool Execute();

  // Full paths of the files chosen last time, in the order the dialog lists them.
  const QStringList& Files() const { return files_; }
  // The first of them; the next Execute starts with it.
  QString FileName() const { return files_.value(0); }

 private:
  QWidget* owner_;
  QStringList files_;
};

}  // namespace qtwindow
