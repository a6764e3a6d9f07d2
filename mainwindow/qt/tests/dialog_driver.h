// SPDX-License-Identifier: MIT
// What a person does in the file dialogs and message boxes, as test helpers.
#pragma once

#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QComboBox;
class QFileDialog;
class QLineEdit;

QLineEdit* FileNameBox(QFileDialog* dialog);
QComboBox* FilterBox(QFileDialog* dialog);
// The file view that is showing (the list or the detail view).
QAbstractItemView* VisibleFileView(QFileDialog* dialog);
// The names the dialog lists in its current folder, once it has read the folder.
QStringList ListedNames(QFileDialog* dialog);

// Goes to `folder`, as a person does through the look-in box.
void OpenFolder(QFileDialog* dialog, const QDir& folder);
// The dialog reads folders in the background: waits until `name` is listed.
bool WaitUntilListed(QFileDialog* dialog, const QString& name);
// The dialog sorts a folder's listing a moment after reading it: waits until
// the listing stands in `order` (the names of every entry, as shown).
bool WaitUntilListedInOrder(QFileDialog* dialog, const QStringList& order);
// Waits until the listing holds every one of `names` and is sorted by name,
// folders first, as it is at first. The dialog may list a name it was asked
// to select before it has read the folder, and adds the others at the end
// until its sort runs: the names a test relies on must all be waited for.
bool WaitUntilSortedByName(QFileDialog* dialog, const QStringList& names);
// Types into the file-name box, replacing what is there.
void TypeFileNames(QFileDialog* dialog, const QString& text);
// Clicks each file in turn, holding Ctrl from the second on.
void ClickFiles(QFileDialog* dialog, const QStringList& names);
// Clicks one listed entry holding `modifiers`.
void ClickFile(QFileDialog* dialog, const QString& name, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses a key in the file view that is showing, holding `modifiers`.
void PressKeyInFileView(QFileDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses the dialog's Open or Save button, or Cancel.
void PressAccept(QFileDialog* dialog);
void PressCancel(QFileDialog* dialog);

// Goes to `folder`, waits for its sorted listing, clicks the files and presses Open.
void ChooseFiles(QFileDialog* dialog, const QDir& folder, const QStringList& names);
// Types the text into the file-name box and presses Open or Save.
void TypeAndAccept(QFileDialog* dialog, const QString& text);

// Presses the given button of a message box.
void Press(QMessageBox* box, QMessageBox::StandardButton button);
