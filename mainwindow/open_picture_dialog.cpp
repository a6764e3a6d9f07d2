// SPDX-License-Identifier: MIT
#include "open_picture_dialog.h"

#include "picture_file_dialog.h"
#include "screen_fit.h"

namespace qtwindow {

namespace {

// Qt takes a filter's patterns from its last parenthesised part and, with
// HideNameFilterDetails, shows only what stands before it: this one shows
// "Fichier image JPEG (*.jpg)" and lists *.jpg and *.jpeg files.
const QString kJpegFilter = QStringLiteral("Fichier image JPEG (*.jpg) (*.jpg *.jpeg)");

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenPictureDialog::Execute() {
  TPictureFileDialog dialog(owner_, kJpegFilter, FileName());
  FitToScreen(dialog, owner_);
  if (dialog.exec() != QDialog::Accepted || dialog.PickedFiles().isEmpty()) return false;
  files_ = dialog.PickedFiles();
  return true;
}

}  // namespace qtwindow
