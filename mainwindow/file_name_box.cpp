#include "file_name_box.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace {

QString FullPath(const QString& name, const QDir& folder) {
  if (name == QStringLiteral("~") || name.startsWith(QStringLiteral("~/")))
    return QDir::cleanPath(QDir::homePath() + name.mid(1));
  return QDir::cleanPath(folder.absoluteFilePath(name));
}

}  // namespace

QStringList SplitFileNames(const QString& boxText) {
  if (!boxText.contains(QLatin1Char('"'))) return boxText.isEmpty() ? QStringList{} : QStringList{boxText};
  // Every second piece lies between a pair of quotes; the others separate them.
  const QStringList pieces = boxText.split(QLatin1Char('"'));
  QStringList names;
  for (qsizetype i = 1; i < pieces.size(); i += 2) {
    if (!pieces[i].isEmpty()) names.append(pieces[i]);
  }
  return names;
}

QStringList FileNamesInBox(const QFileDialog& dialog) {
  // Qt's own selectedFiles() prefers the highlighted rows over the typed text
  // and so drops a typed name of a missing file that stands beside existing ones.
  const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (box == nullptr) return dialog.selectedFiles();
  QStringList paths;
  for (const QString& name : SplitFileNames(box->text())) paths.append(FullPath(name, dialog.directory()));
  return paths;
}
