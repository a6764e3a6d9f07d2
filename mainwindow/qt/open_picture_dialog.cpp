// SPDX-License-Identifier: MIT
// The open-picture dialog: the file dialog with its preview, as the form uses it.
#include "open_picture_dialog.h"

#include "picture_file_dialog.h"
#include "screen_fit.h"

namespace qtwindow {

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenPictureDialog::Execute() {
  // Shows "Fichier image JPEG (*.jpg)" and lists *.jpg and *.jpeg files.
  TPictureFileDialog dialog(owner_, windowlogic::kForm1.OpenPictureDialog1, FileName());
  FitToScreen(dialog, owner_);
  if (dialog.exec() != QDialog::Accepted || dialog.PickedFiles().isEmpty()) return false;
  files_ = dialog.PickedFiles();
  return true;
}

}  // namespace qtwindow
