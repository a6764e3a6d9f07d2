// SPDX-License-Identifier: MIT
// Qt's file dialog with the preview pane beside its list, and the names it hands back.
#include "picture_file_dialog.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSplitter>

#include <algorithm>
#include <string>

#include "file_dialog_setup.h"
#include "picture_preview.h"
#include "windowlogic/name_box.h"

namespace qtwindow {

namespace {

bool IsWildcardName(const QString& name) {
  return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')) || name.contains(QLatin1Char('['));
}

}  // namespace

TPictureFileDialog::TPictureFileDialog(QWidget* parent, const windowlogic::TFileDialogLook& look,
                                       const QString& lastName)
    : QFileDialog(parent) {
  SetUpFileDialog(*this, QFileDialog::AcceptOpen, look, lastName);
  nameBox_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  fileView_ = findChild<QAbstractItemView*>(QStringLiteral("listView"));
  model_ = qobject_cast<QFileSystemModel*>(fileView_ != nullptr ? fileView_->model() : nullptr);
  Q_ASSERT(nameBox_ != nullptr && fileView_ != nullptr && model_ != nullptr);

  // AnyFile mode accepts a typed name of a file that does not exist, which
  // ExistingFiles refuses; the file views are then opened up to several files.
  for (const char* viewName : {"listView", "treeView"}) {
    auto* view = findChild<QAbstractItemView*>(QLatin1String(viewName));
    if (view != nullptr && look.SeveralFiles) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  }

  // Qt writes the selected names into the box only while the box has no focus;
  // what changes it while it has the focus is the person typing.
  connect(nameBox_, &QLineEdit::textChanged, this, [this] { typed_ = nameBox_->hasFocus(); });
  connect(nameBox_, &QLineEdit::textEdited, this, [this] { typed_ = true; });
  connect(fileView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!nameBox_->hasFocus()) typed_ = false;
    DeselectTheFolderShown();
  });
  // A name picked in one folder means nothing in the next.
  connect(this, &QFileDialog::directoryEntered, this, [this] { ForgetName(); });

  AddPreviewPane();
  FollowSelectionInPreview();
}

void TPictureFileDialog::AddPreviewPane() {
  preview_ = new TPicturePreview(this);
  preview_->setObjectName(QStringLiteral("picturePreview"));
  if (auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"))) {
    splitter->addWidget(preview_);
    splitter->setStretchFactor(splitter->indexOf(preview_), 0);
  }
  // Widen the dialog by the pane, so the file list keeps its room.
  resize(size().expandedTo(sizeHint()) + QSize(preview_->sizeHint().width(), 0));
}

void TPictureFileDialog::FollowSelectionInPreview() {
  // The highlighted entry: the selected one the keyboard is on (the last one
  // clicked, or where Shift+End went), else the only one selected.
  const auto update = [this] {
    const QItemSelectionModel* selection = fileView_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    const QModelIndexList rows = selection->selectedRows();
    QModelIndex shown;
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
      shown = current.siblingAtColumn(0);
    else if (rows.size() == 1) shown = rows.first();
    if (shown.isValid() && !model_->isDir(shown)) preview_->ShowFile(QFile::encodeName(model_->filePath(shown)));
    else preview_->Clear();
  };
  connect(fileView_->selectionModel(), &QItemSelectionModel::selectionChanged, preview_, update);
  connect(fileView_->selectionModel(), &QItemSelectionModel::currentChanged, preview_, update);
  update();  // the file the dialog starts with may be selected already
}

QStringList TPictureFileDialog::SelectedFilePaths() const {
  QModelIndexList rows = fileView_->selectionModel()->selectedRows();
  // The model keeps its rows in the order the views show them, sorted as chosen.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QStringList paths;
  for (const QModelIndex& row : rows) {
    if (!model_->isDir(row)) paths.append(model_->filePath(row));
  }
  return paths;
}

QStringList TPictureFileDialog::TypedNames() const {
  // A file's name may hold quotes here: a whole name that exists stands for itself.
  const auto namesAFile = [this](const std::wstring& text) {
    return QFileInfo::exists(FullPath(QString::fromStdWString(text)));
  };
  QStringList names;
  for (const std::wstring& name : windowlogic::NamesInNameBox(nameBox_->text().toStdWString(), namesAFile))
    names.append(QString::fromStdWString(name));
  return names;
}

QString TPictureFileDialog::FullPath(const QString& name) const {
  if (name == QStringLiteral("~") || name.startsWith(QStringLiteral("~/")))
    return QDir::cleanPath(QDir::homePath() + name.mid(1));
  return QDir::cleanPath(directory().absoluteFilePath(name));
}

void TPictureFileDialog::ShowOnlyMatching(const QStringList& patterns) {
  // A pattern may name a folder ("photos/*.jpg"): the view goes to the folder
  // of the first, and filters by the patterns' last parts.
  QStringList namePatterns;
  for (const QString& pattern : patterns) namePatterns.append(QFileInfo(FullPath(pattern)).fileName());
  const QFileInfo folder(QFileInfo(FullPath(patterns.first())).path());
  if (folder.isDir() && QDir(folder.absoluteFilePath()) != directory()) {
    setDirectory(folder.absoluteFilePath());
    nameBox_->setText(patterns.size() == 1
                          ? namePatterns.first()
                          : QStringLiteral("\"") + namePatterns.join(QStringLiteral("\" \"")) + QStringLiteral("\""));
    typed_ = true;  // still the person's own patterns
  }
  // Lasts until the filter is chosen again in the file-type box.
  model_->setNameFilters(namePatterns);
  nameBox_->selectAll();
}

// Emptying the name box makes Qt select the folder the dialog shows, as if it
// were one of its own entries; that disables the Open button until the
// selection changes, even while another name stands typed in the box.
void TPictureFileDialog::DeselectTheFolderShown() {
  QItemSelectionModel* selection = fileView_->selectionModel();
  const QModelIndex shown = fileView_->rootIndex();
  if (shown.isValid() && selection->isRowSelected(shown.row(), shown.parent()))
    selection->select(shown, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TPictureFileDialog::ForgetName() {
  nameBox_->clear();
  typed_ = false;
}

void TPictureFileDialog::EnterFolder(const QString& path) {
  setDirectory(path);
  ForgetName();
}

void TPictureFileDialog::accept() {
  QStringList names = typed_ ? TypedNames() : QStringList{};
  const bool isPattern = std::any_of(names.begin(), names.end(), [this](const QString& name) {
    return IsWildcardName(name) && !QFileInfo::exists(FullPath(name));
  });
  if (isPattern) {
    ShowOnlyMatching(names);
    return;
  }

  QStringList paths;
  if (typed_) {
    for (const QString& name : names) paths.append(FullPath(name));
  } else {
    paths = SelectedFilePaths();
    // Nothing selected: the box holds the name the dialog started with.
    if (paths.isEmpty())
      for (const QString& name : TypedNames()) paths.append(FullPath(name));
  }
  if (paths.isEmpty()) {
    // Only folders highlighted: open the first, as Enter on it does.
    const QModelIndexList rows = fileView_->selectionModel()->selectedRows();
    if (!rows.isEmpty()) EnterFolder(model_->filePath(rows.first()));
    return;
  }
  if (QFileInfo(paths.first()).isDir()) {
    EnterFolder(paths.first());
    return;
  }

  pickedFiles_ = paths;
  QDialog::accept();
}

}  // namespace qtwindow
