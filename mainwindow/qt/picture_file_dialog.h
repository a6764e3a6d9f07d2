// SPDX-License-Identifier: MIT
// The file dialog behind the open-picture dialog: Qt's own file dialog, with a
// preview pane, several files at a time, and the names it returns taken from
// what the person picked rather than from the text of its file-name box.
#pragma once

#include <QFileDialog>
#include <QStringList>

#include "windowlogic/form_layout.h"

class QAbstractItemView;
class QFileSystemModel;
class QLineEdit;

namespace qtwindow {

class TPicturePreview;

class TPictureFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // A dialog as `look` says, starting at `lastName` when there is one.
  TPictureFileDialog(QWidget* parent, const windowlogic::TFileDialogLook& look, const QString& lastName);

  // After the dialog is accepted: the full paths of the picked files, in the
  // order the file view shows them (names typed by hand in the order typed).
  const QStringList& PickedFiles() const { return pickedFiles_; }

  void accept() override;

 private:
  void AddPreviewPane();
  void FollowSelectionInPreview();
  QStringList SelectedFilePaths() const;
  QStringList TypedNames() const;
  QString FullPath(const QString& name) const;
  void ShowOnlyMatching(const QStringList& patterns);
  void DeselectTheFolderShown();
  void ForgetName();
  void EnterFolder(const QString& path);

  QLineEdit* nameBox_ = nullptr;
  QAbstractItemView* fileView_ = nullptr;  // the list view; the detail view shares its selection
  QFileSystemModel* model_ = nullptr;
  TPicturePreview* preview_ = nullptr;
  // True while the file-name box holds what the person typed, false while it
  // holds what the dialog wrote there for the selection or the start.
  bool typed_ = false;
  QStringList pickedFiles_;
};

}  // namespace qtwindow
