// SPDX-License-Identifier: MIT
// The Qt window's form: its components from the shared table, and the handlers of its three buttons.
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
#include "windowlogic/form_layout.h"

namespace qtwindow {

namespace {

using windowlogic::kForm1;

// Bounds hold a left and top edge with a width and height, not a right and bottom edge, so they
// map straight onto QRect's constructor.
QRect Geometry(const windowlogic::TControlLook& control) {
  const windowlogic::TBounds& b = control.Bounds;
  return {b.Left, b.Top, b.Width, b.Height};
}

// Qt picks no character set by font; the face and size are what it takes.
QFont FontOf(const windowlogic::TFontLook& look) {
  QFont font(QString::fromLatin1(look.Face));
  // A pixel height, unlike a point size, does not scale with the screen's DPI, so the text stays
  // in proportion to the pixel bounds of the controls.
  font.setPixelSize(look.PixelHeight);
  if (look.Bold) font.setBold(true);
  return font;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Every size the build put among the resources.
  for (int side : {JPEG_TO_PDF_ICON_SIZES})
    icon.addFile(QStringLiteral(":/icons/jpeg-to-pdf-%1.png").arg(side), QSize(side, side));
  return icon;
}

QPushButton* MakeButton(const windowlogic::TControlLook& look, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(look.Caption), parent);
  button->setGeometry(Geometry(look));
  // Without auto-default, Enter reaches the button only through the filter that LetEnterClick
  // installs.
  button->setAutoDefault(false);
  LetEnterClick(button);
  return button;
}

QLabel* MakeTagLabel(QWidget* parent) {
  auto* label = new QLabel(QString::fromStdString(windowlogic::Label1Caption()), parent);
  label->setGeometry(Geometry(kForm1.Label1));
  label->setFont(FontOf(kForm1.LabelFont));
  // Text colour is the window-text role; left alone, the label would take the
  // button-text role that goes with the form's button-face background.
  label->setForegroundRole(QPalette::WindowText);
  QPalette palette = label->palette();
  // This fromRgb overload ignores any alpha bits, so the colour is opaque.
  palette.setColor(QPalette::WindowText, QColor::fromRgb(kForm1.LabelColour));
  label->setPalette(palette);
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

QListWidget* MakeList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setGeometry(Geometry(kForm1.ListBox1));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSortingEnabled(false);
  // Lets the view measure one row and reuse the result; this holds because the delegate below
  // gives every row one height.
  list->setUniformItemSizes(true);
  // The view does not take ownership of a delegate, so the list is also made its parent and
  // deletes it.
  list->setItemDelegate(new TFixedRowHeightDelegate(kForm1.ListRowHeight, list));
  return list;
}

// The rows' texts are the only store of the paths, so they must stay unaltered file names. They
// are encoded to the file system's bytes in row order, with duplicates kept.
std::vector<std::string> LocalFileNames(const QListWidget& list) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(list.count()));
  for (int row = 0; row < list.count(); ++row) names.push_back(QFile::encodeName(list.item(row)->text()).toStdString());
  return names;
}

}  // namespace

TForm1::TForm1(QWidget* parent, const windowlogic::TConversionRunSeams* runSeams)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      runSeams_(runSeams) {
  setWindowTitle(QString::fromLatin1(kForm1.Caption));
  setWindowIcon(ProgramIcon());
  // The children sit at absolute positions with no layout to move them, so the window must not be
  // resized.
  setFixedSize(kForm1.ClientWidth, kForm1.ClientHeight);
  setBackgroundRole(QPalette::Button);
  setFont(FontOf(kForm1.WindowFont));

  Button1 = MakeButton(kForm1.Button1, this);
  Button2 = MakeButton(kForm1.Button2, this);
  OpenPictureDialog1 = new TOpenPictureDialog(this);
  Button3 = MakeButton(kForm1.Button3, this);
  SaveDialog1 = new TSaveDialog(this);
  Label1 = MakeTagLabel(this);
  ListBox1 = MakeList(this);

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, ListBox1);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  // Reads the list and sets all three buttons, so it can run only once they exist; here it sets
  // the states for an empty list.
  UpdateButtons();
  CentreOnScreen(this);
}

void TForm1::Button1Click() {
  if (OpenPictureDialog1->Execute()) ListBox1->addItems(OpenPictureDialog1->Files());
  UpdateButtons();
}

// Deleting the item also takes its row out of the list. Qt may then select a neighbouring row, so
// the selection is cleared: a second click deletes nothing until another row is picked.
void TForm1::Button2Click() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  if (!selected.isEmpty()) {
    delete selected.first();
    ListBox1->clearSelection();
  }
  UpdateButtons();
}

void TForm1::Button3Click() {
  if (!SaveDialog1->Execute()) return;
  TConversionRun run(this, LocalFileNames(*ListBox1), QFile::encodeName(SaveDialog1->FileName()).toStdString(),
                     runSeams_ ? *runSeams_ : windowlogic::TConversionRunSeams{});
  // Blocks in a nested event loop until the run ends, with input to this window held back. Only
  // afterwards is WindowCloseAsked final.
  const platform::TResult<pdfassembly::TConvertResult> result = run.Execute();
  switch (windowlogic::EndingOf(run.WindowCloseAsked(), result)) {
    // The input hold swallowed the earlier close request, but it ended with Execute, so this close
    // goes through.
    case windowlogic::TRunEnding::CloseWindow: close(); break;
    // The only branch that dereferences the result, so EndingOf must pick it only for a run that
    // has one.
    case windowlogic::TRunEnding::ShowOutcome: ShowResultMessage(this, *result); break;
    case windowlogic::TRunEnding::Nothing: break;
  }
}

// Goes by the number of rows alone, not the selection, which is why Button2Click checks for a
// selected row itself. Every handler that changes the list must call this afterwards.
void TForm1::UpdateButtons() {
  const windowlogic::TButtonStates states = windowlogic::ButtonStatesFor(static_cast<size_t>(ListBox1->count()));
  Button1->setEnabled(states.Button1Enabled);
  Button2->setEnabled(states.Button2Enabled);
  Button3->setEnabled(states.Button3Enabled);
}

}  // namespace qtwindow
