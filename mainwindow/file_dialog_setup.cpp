// The settings both of the window's file dialogs share.
#include "file_dialog_setup.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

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

// The detail view sizes its size, type and date columns to what they hold, so
// none of them is cut short ("75....KiB"); the name column takes the rest.
// The dialog is widened, as far as the screen allows later, so that they show
// beside the names.
void FitColumnsToContents(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (details == nullptr) return;
  QHeaderView* header = details->header();
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  // Where the other columns leave too little room (a small screen, a large
  // scale), the names keep a dozen characters and the view scrolls sideways
  // rather than squeezing them away; Qt's floor holds for every column alike.
  header->setMinimumSectionSize(12 * QFontMetrics(details->font()).averageCharWidth());
  for (int column = 1; column < header->count(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  const int shortfall = DetailColumnsWidth(*details) - details->sizeHint().width();
  if (shortfall > 0) dialog.resize(dialog.sizeHint() + QSize(shortfall, 0));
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
