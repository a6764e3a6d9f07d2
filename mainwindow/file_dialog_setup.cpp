// The settings both of the window's file dialogs share.
#include "file_dialog_setup.h"

void SetUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& filter,
                     const QString& lastName) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  if (!lastName.isEmpty()) dialog.selectFile(lastName);
}
