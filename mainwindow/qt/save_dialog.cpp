// SPDX-License-Identifier: MIT
// The save dialog that names the PDF document, as the form uses it.
#include "save_dialog.h"

#include <QFileDialog>

#include "file_dialog_setup.h"
#include "screen_fit.h"

namespace qtwindow {

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TSaveDialog::Execute() {
  QFileDialog dialog(owner_);
  SetUpFileDialog(dialog, QFileDialog::AcceptSave, windowlogic::kForm1.SaveDialog1, fileName_);
  FitToScreen(dialog, owner_);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen.first();
  return true;
}

}  // namespace qtwindow
