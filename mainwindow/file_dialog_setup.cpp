// The settings both of the window's file dialogs share.
#include "file_dialog_setup.h"

#include <QHeaderView>
#include <QTreeView>

namespace {

// The detail view sizes its size, type and date columns to what they hold, so
// none of them is cut short ("75....KiB").
void FitColumnsToContents(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (details == nullptr) return;
  QHeaderView* header = details->header();
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

}  // namespace

void SetUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& filter,
                     const QString& lastName) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  FitColumnsToContents(dialog);
  if (!lastName.isEmpty()) dialog.selectFile(lastName);
}
