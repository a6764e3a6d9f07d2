#include "save_dialog.h"

#include <QFileDialog>

namespace {

// With HideNameFilterDetails the description shows without its patterns.
const QString kPdfFilter = QStringLiteral("Fichier PDF (*.pdf)");
// Appended, after a dot, to a typed name that has no extension.
const QString kDefaultExtension = QStringLiteral("PDF");

}  // namespace

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TSaveDialog::Execute() {
  QFileDialog dialog(owner_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(kPdfFilter);
  dialog.setDefaultSuffix(kDefaultExtension);
  if (!fileName_.isEmpty()) dialog.selectFile(fileName_);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen.first();
  return true;
}
