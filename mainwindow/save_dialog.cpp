// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <QFileDialog>

#include "file_dialog_setup.h"
#include "screen_fit.h"

namespace qtwindow {

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TSaveDialog::Execute() {
  QFileDialog dialog(owner_);
  // A save dialog asks before an existing file is overwritten.
  SetUpFileDialog(dialog, QFileDialog::AcceptSave, NameFilter(windowlogic::kForm1.DocumentFilter), fileName_);
  // Appended, after a dot, to a typed name that has no extension.
  dialog.setDefaultSuffix(QString::fromLatin1(windowlogic::kForm1.DocumentExtension));
  FitToScreen(dialog, owner_);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen.first();
  return true;
}

}  // namespace qtwindow
