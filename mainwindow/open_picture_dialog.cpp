#include "open_picture_dialog.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QSplitter>

#include "file_dialog_setup.h"
#include "file_name_box.h"
#include "picture_preview.h"

namespace {

// Qt takes a filter's patterns from its last parenthesised part and, with
// HideNameFilterDetails, shows only what stands before it: this one shows
// "Fichier image JPEG (*.jpg)" and lists *.jpg and *.jpeg files.
const QString kJpegFilter = QStringLiteral("Fichier image JPEG (*.jpg) (*.jpg *.jpeg)");

// AnyFile mode accepts a typed name of a file that does not exist, which
// ExistingFiles refuses; the file views are then opened up to several files.
void AllowSeveralFiles(QFileDialog& dialog) {
  for (const char* viewName : {"listView", "treeView"}) {
    if (auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(viewName)))
      view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }
}

void AddPreviewPane(QFileDialog& dialog) {
  auto* preview = new TPicturePreview(&dialog);
  preview->setObjectName(QStringLiteral("picturePreview"));
  if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
    splitter->addWidget(preview);
    splitter->setStretchFactor(splitter->indexOf(preview), 0);
  }
  // Widen the dialog by the pane, so the file list keeps its usual room.
  dialog.resize(dialog.sizeHint() + QSize(preview->sizeHint().width(), 0));
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &TPicturePreview::ShowPicture);
}

}  // namespace

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenPictureDialog::Execute() {
  QFileDialog dialog(owner_);
  SetUpFileDialog(dialog, QFileDialog::AcceptOpen, kJpegFilter, FileName());
  AllowSeveralFiles(dialog);
  AddPreviewPane(dialog);

  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = FileNamesInBox(dialog);
  if (chosen.isEmpty()) return false;
  files_ = chosen;
  return true;
}
