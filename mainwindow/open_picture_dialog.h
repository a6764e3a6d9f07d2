// The dialog that picks the pictures to add: a file-open dialog with a preview
// of the highlighted picture beside the file list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

class QWidget;

class TOpenPictureDialog : public QObject {
  Q_OBJECT

 public:
  explicit TOpenPictureDialog(QWidget* owner);

  // Shows the dialog modally; true when the user confirmed a selection.
  bool Execute();

  // Full paths of the files chosen last time, in the order the dialog lists them.
  const QStringList& Files() const { return files_; }
  // The same paths as the file system's bytes, which need not be UTF-8.
  const QList<QByteArray>& LocalNames() const { return localNames_; }
  // The first of them; the next Execute starts with it.
  QString FileName() const { return files_.value(0); }

 private:
  QWidget* owner_;
  QStringList files_;
  QList<QByteArray> localNames_;
};
