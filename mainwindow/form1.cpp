// SPDX-License-Identifier: MIT
#include "form1.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

#include "conversion_run.h"
#include "enter_clicks_button.h"
#include "fixed_row_height_delegate.h"
#include "open_picture_dialog.h"
#include "pdfassembly/convert.h"
#include "result_message.h"
#include "save_dialog.h"
#include "screen_centring.h"
#include "windowlogic/button_states.h"

namespace qtwindow {

namespace {

// Every geometry in the constructor is in pixels inside this area, so a change here means moving
// the controls too: the list ends at 7 + 403 = 410 of 418 across, Button3 at 208 + 20 = 228 of 235
// down.
constexpr QSize kClientSize(418, 235);
constexpr int kListRowHeight = 13;

QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/jpeg-to-pdf-%1.png").arg(side), QSize(side, side));
  return icon;
}

QPushButton* MakeButton(const QString& caption, QRect geometry, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  LetEnterClick(button);
  return button;
}

// JPEG_TO_PDF_VERSION has to be a string literal, since it is joined to "v" at compile time.
QLabel* MakeTagLabel(QRect geometry, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("v" JPEG_TO_PDF_VERSION), parent);
  label->setGeometry(geometry);
  QFont font(QStringLiteral("MS Shell Dlg 2"));
  font.setPixelSize(12);
  font.setBold(true);
  label->setFont(font);
  // Text colour is the window-text role; left alone, the label would take the
  // button-text role that goes with the form's button-face background.
  label->setForegroundRole(QPalette::WindowText);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  label->setPalette(palette);
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

QListWidget* MakeList(QRect geometry, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setGeometry(geometry);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSortingEnabled(false);
  // Lets the view measure one row and reuse its height, which holds only while the delegate below
  // gives every row the same height.
  list->setUniformItemSizes(true);
  // The view does not take ownership of a delegate; having the list as its parent is what gets it
  // deleted.
  list->setItemDelegate(new TFixedRowHeightDelegate(kListRowHeight, list));
  return list;
}

// Keeps the list's order and any duplicates, and turns each entry into the bytes the file system
// uses.
std::vector<std::string> LocalFileNames(const QListWidget& list) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(list.count()));
  for (int row = 0; row < list.count(); ++row) names.push_back(QFile::encodeName(list.item(row)->text()).toStdString());
  return names;
}

}  // namespace

// CustomizeWindowHint drops the default title bar, leaving just the parts named here; there is no
// maximize button, in keeping with the fixed size. runSeams may be null, and otherwise must
// outlive the form, because each conversion reads it again.
TForm1::TForm1(QWidget* parent, const windowlogic::TConversionRunSeams* runSeams)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      runSeams_(runSeams) {
  setWindowTitle(QStringLiteral("Convert JPEG to PDF"));
  setWindowIcon(ProgramIcon());
  setFixedSize(kClientSize);
  setBackgroundRole(QPalette::Button);
  QFont windowFont(QStringLiteral("MS Sans Serif"));
  windowFont.setPixelSize(10);
  setFont(windowFont);

  Button1 = MakeButton(QStringLiteral("Sekil ac"), {7, 7, 104, 20}, this);
  Button2 = MakeButton(QStringLiteral("Sil"), {117, 7, 105, 20}, this);
  OpenPictureDialog1 = new TOpenPictureDialog(this);
  Button3 = MakeButton(QStringLiteral("PDF formatina cevir"), {7, 208, 319, 20}, this);
  SaveDialog1 = new TSaveDialog(this);
  Label1 = MakeTagLabel({338, 210, 49, 14}, this);
  ListBox1 = MakeList({7, 33, 403, 169}, this);

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, ListBox1);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  // Needs the list and all three buttons to exist already. The list is still empty, so only
  // Button1 starts enabled.
  UpdateButtons();
  CentreOnScreen(this);
}

void TForm1::Button1Click() {
  // New files go after those already listed, without a check for duplicates; a cancelled dialog
  // leaves the list alone.
  if (OpenPictureDialog1->Execute()) ListBox1->addItems(OpenPictureDialog1->Files());
  UpdateButtons();
}

void TForm1::Button2Click() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  if (!selected.isEmpty()) {
    // Deleting the item also takes its row out of the list. Single selection means there is at
    // most one to delete.
    delete selected.first();
    // Qt may select a neighbouring row once the current one is gone. Clearing that makes a second
    // click delete nothing until the person picks a row again.
    ListBox1->clearSelection();
  }
  UpdateButtons();
}

void TForm1::Button3Click() {
  if (!SaveDialog1->Execute()) return;
  TConversionRun run(this, LocalFileNames(*ListBox1), QFile::encodeName(SaveDialog1->FileName()).toStdString(),
                     runSeams_ ? *runSeams_ : windowlogic::TConversionRunSeams{});
  // Returns only once the converting thread has ended. The result is empty when the run was
  // stopped before it succeeded; a stop that comes too late still gives crSuccess, and so a
  // message.
  const std::optional<pdfassembly::TConvertResult> result = run.Execute();
  // Closing the window during the run stopped it; the window closes now that
  // the run is over, and a stopped run needs no message.
  if (run.WindowCloseAsked()) {
    // Tested before the result, so a close request wins even over a finished conversion.
    close();
  } else if (result) {
    ShowResultMessage(this, *result);
  }
}

// To be called after every change in the number of entries: with 0 only Button1 is enabled, from 1
// on all three are.
void TForm1::UpdateButtons() {
  const windowlogic::TButtonStates states = windowlogic::ButtonStatesFor(static_cast<size_t>(ListBox1->count()));
  Button1->setEnabled(states.Button1Enabled);
  Button2->setEnabled(states.Button2Enabled);
  Button3->setEnabled(states.Button3Enabled);
}

}  // namespace qtwindow
