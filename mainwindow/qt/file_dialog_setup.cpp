// SPDX-License-Identifier: MIT
// The settings both of the window's file dialogs share.
#include "file_dialog_setup.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QTreeView>

#include "name_first_columns.h"

namespace qtwindow {

namespace {

// The room the detail view's size, type and date columns take with typical
// entries, and a name column half as wide.
int DetailColumnsWidth(const QTreeView& details) {
  const QFontMetrics metrics(details.font());
  const QString typical[] = {QStringLiteral("1023.99 KiB"), QStringLiteral("JPEG image"),
                             QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
  int width = 0;
  for (const QString& text : typical) width += metrics.horizontalAdvance(text) + 4 * metrics.averageCharWidth();
  return width * 3 / 2;
}

// The names take the detail view's room first, and the columns beside them
// show whole or not at all (never "75....KiB"). The dialog is widened, as far
// as the screen allows later, so that they show beside the names.
void FitColumnsToContents(QFileDialog& dialog) {
  GiveNamesTheRoomFirst(dialog);
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (details == nullptr) return;
  const int shortfall = DetailColumnsWidth(*details) - details->sizeHint().width();
  if (shortfall > 0) dialog.resize(dialog.sizeHint() + QSize(shortfall, 0));
}

}  // namespace

QString NameFilter(const windowlogic::TFileFilter& filter) {
  QStringList patterns;
  for (const char* pattern : filter.Patterns)
    if (pattern != nullptr) patterns.append(QString::fromLatin1(pattern));
  return QString::fromLatin1(filter.Description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QStringLiteral(")");
}

void SetUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const windowlogic::TFileDialogLook& look,
                     const QString& lastName) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  // An open dialog replaces nothing; a save dialog asks first where `look` says so.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, mode == QFileDialog::AcceptSave && !look.AskBeforeReplacing);
  dialog.setNameFilter(NameFilter(look.Filter));
  FitColumnsToContents(dialog);
  if (!lastName.isEmpty()) dialog.selectFile(lastName);
  // Appended, after a dot, to a typed name that has no extension.
  if (look.DefaultExtension != nullptr) dialog.setDefaultSuffix(QString::fromLatin1(look.DefaultExtension));
}

}  // namespace qtwindow
