// Reads the names in a file dialog's file-name box.
#pragma once

#include <QStringList>

class QFileDialog;

// The names in the dialog's file-name box, as full paths in the order they
// stand there: one name, or several in double quotes ("a.jpg" "b.jpg"). Names
// that do not exist are returned as typed, resolved against the dialog's folder.
QStringList FileNamesInBox(const QFileDialog& dialog);

// The names written in a file-name box's text, unresolved.
QStringList SplitFileNames(const QString& boxText);
