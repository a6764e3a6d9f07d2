// SPDX-License-Identifier: MIT
// Acting in the file dialogs and message boxes as a person does, for the tests.
#include "dialog_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QFileSystemModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives Qt's file dialogs and message boxes through their own child widgets, with simulated
// clicks and keys. A folder's entries arrive some time after the folder is set, so helpers that
// depend on the listing poll it through QTest::qWaitFor, which keeps events running and gives up
// after a shared limit. The helpers for finding, waiting, clicking and typing are combined by
// ChooseFiles and TypeAndAccept into whole visits to a dialog. A failed ASSERT_ ends just the
// helper it stands in, so the caller goes on to its next step.
constexpr int kFolderReadLimitMs = 10000;

// Matches the shown text of the first column exactly, case included; an invalid index means the
// name is not listed.
QModelIndex ListedIndex(QAbstractItemView* view, const QString& name) {
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
    const QModelIndex index = model->index(row, 0, view->rootIndex());
    if (index.data().toString() == name) return index;
  }
  return {};
}

// Null when the dialog has no button box of that object name, or when the box lacks the button.
QPushButton* ButtonOf(QFileDialog* dialog, QDialogButtonBox::StandardButton which) {
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  return buttons == nullptr ? nullptr : buttons->button(which);
}

}  // namespace

QLineEdit* FileNameBox(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QComboBox* FilterBox(QFileDialog* dialog) { return dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

QAbstractItemView* VisibleFileView(QFileDialog* dialog) {
  // Qt's dialog owns both views and shows one at a time, so finding a view does not yet tell which
  // one is in use.
  for (const char* name : {"listView", "treeView"}) {
    auto* view = dialog->findChild<QAbstractItemView*>(QLatin1String(name));
    if (view != nullptr && view->isVisible()) return view;
  }
  // Also reached before the dialog is shown, because children of a hidden window are not visible.
  return nullptr;
}

QStringList ListedNames(QFileDialog* dialog) {
  QAbstractItemView* view = VisibleFileView(dialog);
  QStringList names;
  // An empty answer can mean no visible view or a folder not read yet; the waiting helpers simply
  // ask again.
  if (view == nullptr) return names;
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
    names.append(model->index(row, 0, view->rootIndex()).data().toString());
  return names;
}

void OpenFolder(QFileDialog* dialog, const QDir& folder) {
  dialog->setDirectory(folder);
  // Checks where the dialog stands, not what it lists: the entries may still be on their way.
  EXPECT_EQ(QDir(dialog->directory()), folder);
}

// The dialog reads folders in the background: waits until `name` is listed.
bool WaitUntilListed(QFileDialog* dialog, const QString& name) {
  return QTest::qWaitFor([&] { return ListedNames(dialog).contains(name); }, kFolderReadLimitMs);
}

bool WaitUntilListedInOrder(QFileDialog* dialog, const QStringList& order) {
  // Compares the whole listing, so one extra or missing entry keeps this waiting until the limit.
  return QTest::qWaitFor([&] { return ListedNames(dialog) == order; }, kFolderReadLimitMs);
}

bool WaitUntilSortedByName(QFileDialog* dialog, const QStringList& names) {
  return QTest::qWaitFor(
      [&] {
        QAbstractItemView* view = VisibleFileView(dialog);
        if (view == nullptr) return false;
        const auto* model = qobject_cast<const QFileSystemModel*>(view->model());
        QStringList folders, files;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
          const QModelIndex index = model->index(row, 0, view->rootIndex());
          (model->isDir(index) ? folders : files).append(index.data().toString());
        }
        // Joined before the sorts below, so it keeps the order in which the view shows each group.
        const QStringList listed = folders + files;
        QCollator collator;
        // Numeric mode puts p2.jpg before p10.jpg; together with ignoring case this is how
        // QFileSystemModel orders names.
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(folders.begin(), folders.end(), collator);
        std::sort(files.begin(), files.end(), collator);
        const bool holdsAll =
            std::all_of(names.begin(), names.end(), [&](const QString& name) { return listed.contains(name); });
        // An empty listing would count as sorted, so it is refused and the wait goes on until the
        // folder has been read.
        return !listed.isEmpty() && holdsAll && listed == folders + files;
      },
      kFolderReadLimitMs);
}

void ClickFile(QFileDialog* dialog, const QString& name, Qt::KeyboardModifiers modifiers) {
  QAbstractItemView* view = VisibleFileView(dialog);
  ASSERT_NE(view, nullptr);
  QModelIndex index;
  // The index is looked up anew on each poll, since rows can appear or move, and is kept once it
  // is valid.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (index = ListedIndex(view, name)).isValid(); }, kFolderReadLimitMs))
      << name.toStdString() << " is not listed";
  // A row outside the visible part has no place in the viewport to click, so it is scrolled into
  // view before its rectangle is taken.
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

void PressKeyInFileView(QFileDialog* dialog, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QAbstractItemView* view = VisibleFileView(dialog);
  ASSERT_NE(view, nullptr);
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  view->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(view, key, modifiers);
}

void TypeFileNames(QFileDialog* dialog, const QString& text) {
  QLineEdit* box = FileNameBox(dialog);
  ASSERT_NE(box, nullptr);
  // A person types into the box with the keyboard focus in it; the dialog
  // relies on that focus when it matches typed names against the list.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  box->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }));
  // Clears a name the dialog already put there, which the typed text would otherwise be added to.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
  EXPECT_EQ(box->text(), text);
}

void ClickFiles(QFileDialog* dialog, const QStringList& names) {
  bool first = true;
  for (const QString& name : names) {
    // The plain first click drops any earlier selection. A Ctrl-click toggles, so a name given
    // twice would end up unselected.
    ClickFile(dialog, name, first ? Qt::NoModifier : Qt::ControlModifier);
    first = false;
  }
}

void PressAccept(QFileDialog* dialog) {
  QPushButton* accept = ButtonOf(
      dialog, dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
  ASSERT_NE(accept, nullptr);
  // A disabled button ignores the click and the dialog would stay open, so this fails early with a
  // clear message.
  ASSERT_TRUE(accept->isEnabled()) << "the accept button is disabled";
  QTest::mouseClick(accept, Qt::LeftButton);
}

void PressCancel(QFileDialog* dialog) {
  QPushButton* cancel = ButtonOf(dialog, QDialogButtonBox::Cancel);
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
}

void ChooseFiles(QFileDialog* dialog, const QDir& folder, const QStringList& names) {
  OpenFolder(dialog, folder);
  // Until the sort has run rows can still move, and a click aimed at one file could land on
  // another.
  ASSERT_TRUE(WaitUntilSortedByName(dialog, names)) << "listed: " << ListedNames(dialog).join(", ").toStdString();
  ClickFiles(dialog, names);
  PressAccept(dialog);
}

void TypeAndAccept(QFileDialog* dialog, const QString& text) {
  // A bare file name is taken relative to the dialog's current folder; a full path works from any
  // folder.
  TypeFileNames(dialog, text);
  PressAccept(dialog);
}

void Press(QMessageBox* box, QMessageBox::StandardButton button) {
  QAbstractButton* pressed = box->button(button);
  ASSERT_NE(pressed, nullptr) << "the box has no such button";
  QTest::mouseClick(pressed, Qt::LeftButton);
}
