// SPDX-License-Identifier: MIT
#include "save_dialog.h"

#include <QFileDialog>

#include "file_dialog_setup.h"
#include "screen_fit.h"

namespace qtwindow {

namespace {

// With HideNameFilterDetails the description shows without its patterns.
const QString kPdfFilter = QStringLiteral("Fichier PDF (*.pdf)");
// Appended, after a dot, to a typed name that has no extension.
const QString kDefaultExtension = QStringLiteral("PDF");

}  // namespace

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TSaveDialog::Execute() {
  QFileDialog dialog(owner_);
  // A save dialog asks before an existing file is overwritten.
  SetUpFileDialog(dialog, QFileDialog::AcceptSave, kPdfFilter, fileName_);
  dialog.setDefaultSuffix(kDefaultExtension);
  FitToScreen(dialog, owner_);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen.first();
  return true;
}

}  // namespace qtwindow
