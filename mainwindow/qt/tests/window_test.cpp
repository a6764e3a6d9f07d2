// SPDX-License-Identifier: MIT
// How the window and its dialogs meet the keyboard, the screen and the window
// manager: Enter on buttons, dialogs that fit the screen, an outcome box that
// elides nothing, the busy cursor, whole file-view columns, and settings kept
// away from the user's own.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

#include "conversion_run.h"
#include "dialog_driver.h"
#include "fixtures.h"
#include "form1.h"
#include "modal_script.h"
#include "open_picture_dialog.h"
#include "qt_printers.h"
#include "result_message.h"
#include "save_dialog.h"
#include "testsupport/gate.h"
#include "window_centre.h"

namespace qtwindow {

namespace {

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void AddPicture(const QString& name) {
    TModalScript()
        .Then<QFileDialog>("the open-picture dialog", [&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {name}); })
        .Run([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  }

  TFixtureFolder files;
  // The conversion run's seams, read as each run starts.
  windowlogic::TConversionRunSeams runSeams;
  TForm1 form{nullptr, &runSeams};
};

// ---- Enter on a focused button presses it; there is no default button.

struct EnterCase {
  const char* name;
  int button;  // 1, 2 or 3
  Qt::Key key;
};

void PrintTo(const EnterCase& c, std::ostream* out) { *out << c.name; }

class EnterKey : public Window, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKey, PressesTheFocusedButton) {
  const EnterCase& c = GetParam();
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpg");
  AddPicture("a.jpg");
  AddPicture("b.jpg");
  form.ListBox1->setCurrentRow(0);
  QPushButton* button = c.button == 1 ? form.Button1 : c.button == 2 ? form.Button2 : form.Button3;
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));

  TModalScript script;
  if (c.button == 1) script.Then<QFileDialog>("the open-picture dialog", [](QFileDialog* d) { PressCancel(d); });
  if (c.button == 3) script.Then<QFileDialog>("the save dialog", [](QFileDialog* d) { PressCancel(d); });
  script.Run([&] { QTest::keyClick(button, c.key); });

  EXPECT_EQ(form.ListBox1->count(), c.button == 2 ? 1 : 2);
  EXPECT_FALSE(button->isDefault());
}

INSTANTIATE_TEST_SUITE_P(Buttons, EnterKey,
                         ::testing::Values(EnterCase{"ReturnOnButton1", 1, Qt::Key_Return},
                                           EnterCase{"EnterOnButton1", 1, Qt::Key_Enter},
                                           EnterCase{"ReturnOnButton2", 2, Qt::Key_Return},
                                           EnterCase{"ReturnOnButton3", 3, Qt::Key_Return},
                                           EnterCase{"EnterOnButton3", 3, Qt::Key_Enter}),
                         [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST_F(Window, EnterOnTheListPressesNothing) {
  files.Jpeg("a.jpg");
  AddPicture("a.jpg");
  form.ListBox1->setCurrentRow(0);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.ListBox1->setFocus(Qt::TabFocusReason);
  // A dialog or box opened by a default button would fail the empty script.
  TModalScript().Run([&] { QTest::keyClick(form.ListBox1, Qt::Key_Return); });
  EXPECT_EQ(form.ListBox1->count(), 1);
}

// ---- Both dialogs fit the screen's available area, frame included.

struct DialogCase {
  const char* name;
  std::function<void(TForm1&)> open;
  QString listedFile;  // of the files the column test makes, the one this dialog lists
};

void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

// Both file dialogs: the open dialog as its button opens it, the save dialog
// as the conversion opens it.
const DialogCase kDialogs[] = {{"OpenPictureDialog", [](TForm1& f) { f.Button1Click(); }, "a.jpg"},
                               {"SaveDialog", [](TForm1& f) { f.SaveDialog1->Execute(); }, "b.pdf"}};

std::string DialogName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

class DialogFit : public Window, public ::testing::WithParamInterface<DialogCase> {};

bool Inside(const QRect& area, QWidget* widget) {
  return area.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

TEST_P(DialogFit, FitsTheScreenWithItsButtonsAndPreviewShowing) {
  files.Jpeg("a.jpg");
  TModalScript()
      .Then<QFileDialog>("the dialog",
                         [&](QFileDialog* d) {
                           ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                           const QRect available = d->screen()->availableGeometry();
                           EXPECT_TRUE(available.contains(d->frameGeometry()))
                               << "frame " << d->frameGeometry().width() << "x" << d->frameGeometry().height() << "+"
                               << d->frameGeometry().x() << "+" << d->frameGeometry().y() << " on " << available.width()
                               << "x" << available.height();
                           for (QPushButton* button : d->findChildren<QPushButton*>()) {
                             if (button->isVisible() && button->parentWidget()->objectName() == "buttonBox") {
                               EXPECT_TRUE(Inside(available, button)) << button->text().toStdString();
                             }
                           }
                           if (auto* preview = d->findChild<QWidget*>("picturePreview")) {
                             EXPECT_TRUE(Inside(available, preview));
                             EXPECT_GE(preview->width(), 100);
                           }
                           PressCancel(d);
                         })
      .Run([&] { GetParam().open(form); });
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFit, ::testing::ValuesIn(kDialogs), DialogName);

// At twice the scale, the screen offers a quarter of the room: the dialogs
// still fit it, and their file views still show names first, and the columns
// beside them whole or not at all.
TEST(DialogFitAtDoubleScale, FitsTheScreen) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_SCALE_FACTOR", "2");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=Dialogs/DialogFit.*:Dialogs/FileColumns.*:Prefixes/FileNames.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// ---- The outcome box elides nothing, under a window manager too.

class OutcomeBoxShape : public ::testing::TestWithParam<pdfassembly::TConvertResult> {};

TEST_P(OutcomeBoxShape, ShowsCaptionTextAndButtonWhole) {
  QWidget owner;
  owner.show();
  TModalScript()
      .Then<QMessageBox>("the outcome box",
                         [](QMessageBox* box) {
                           ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
                           // The window manager's caption: room for it in a bold
                           // font at twice its width beside three buttons.
                           QFont bold = box->font();
                           bold.setBold(true);
                           const int caption = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
                           const int buttons = 3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
                           EXPECT_GE(box->width(), 2 * caption + buttons) << box->width();
                           auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                           ASSERT_NE(label, nullptr);
                           EXPECT_GE(label->width(),
                                     QFontMetrics(label->font()).horizontalAdvance(label->text().trimmed()));
                           QAbstractButton* ok = box->button(QMessageBox::Ok);
                           EXPECT_GE(ok->width(), ok->sizeHint().width());
                           const QPoint offCentre = FrameOffCentreOnceFramed(box);
                           EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
                           QTest::mouseClick(ok, Qt::LeftButton);
                         })
      .Run([&] { ShowResultMessage(&owner, GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Results, OutcomeBoxShape,
                         ::testing::Values(pdfassembly::crSuccess, pdfassembly::crBadOutput, 12345));

// ---- The busy cursor shows while a conversion runs, and only then.

TEST_F(Window, ConversionShowsTheBusyCursorForItsDuration) {
  files.Jpeg("a.jpg");
  AddPicture("a.jpg");
  // The conversion is held on its thread while the window looks at the cursor.
  testsupport::TGate gate;
  int shapeDuringConversion = -1;
  runSeams.BeforeConverting = [&] { gate.PassWithin(kGateLimit); };
  runSeams.StartLongRunClock = [&](std::function<void()>) {
    QTimer::singleShot(0, &form, [&] {
      EXPECT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }));
      const QCursor* cursor = QGuiApplication::overrideCursor();
      shapeDuringConversion = cursor != nullptr ? cursor->shape() : -1;
      gate.Open();
    });
  };

  TModalScript()
      .Then<QFileDialog>("the save dialog", [&](QFileDialog* d) { TypeAndAccept(d, files.Path("out.pdf")); })
      .Then<QMessageBox>("the outcome box",
                         [&](QMessageBox* box) {
                           EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "busy over the outcome box";
                           Press(box, QMessageBox::Ok);
                         })
      .Run([&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });

  EXPECT_EQ(shapeDuringConversion, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- The detail view's columns show size, type and date whole.

class FileColumns : public Window, public ::testing::WithParamInterface<DialogCase> {};

// What a column of the detail view needs to show everything it holds whole.
int Needed(QTreeView* details, int column) {
  return std::max(static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column),
                  details->header()->sectionSizeHint(column));
}

// The size, type and date columns each show whole, or hide.
bool OtherColumnsWholeOrHidden(QTreeView* details) {
  for (int column = 1; column <= 3; ++column) {
    if (!details->header()->isSectionHidden(column) && details->header()->sectionSize(column) < Needed(details, column))
      return false;
  }
  return true;
}

bool AllOtherColumnsHidden(QTreeView* details) {
  for (int column = 1; column <= 3; ++column)
    if (!details->header()->isSectionHidden(column)) return false;
  return true;
}

// Opens the dialog's detail view on the fixture folder once it lists `name`.
QTreeView* ShowDetails(QFileDialog* d, const QDir& folder, const QStringList& names) {
  d->setViewMode(QFileDialog::Detail);
  OpenFolder(d, folder);
  EXPECT_TRUE(WaitUntilSortedByName(d, names));
  auto* details = d->findChild<QTreeView*>("treeView");
  EXPECT_TRUE(details->isVisible());
  return details;
}

TEST_P(FileColumns, AreWideEnoughForWhatTheyHold) {
  files.File("a.jpg", QByteArray(76800, 'x'));  // "75.0 KiB"
  files.File("b.pdf", QByteArray(1234567, 'x'));
  TModalScript()
      .Then<QFileDialog>("the dialog",
                         [&](QFileDialog* d) {
                           QTreeView* details = ShowDetails(d, files.Dir(), {GetParam().listedFile});
                           // The columns are laid out again once the rows are.
                           (void)QTest::qWaitFor([&] { return OtherColumnsWholeOrHidden(details); });
                           for (int column = 1; column <= 3; ++column) {
                             if (details->header()->isSectionHidden(column)) continue;
                             EXPECT_GE(details->header()->sectionSize(column), Needed(details, column))
                                 << "column " << column;
                           }
                           // Where the screen leaves room, every column shows.
                           if (d->screen()->availableGeometry().width() >= 1000) {
                             EXPECT_FALSE(AllOtherColumnsHidden(details));
                           }
                           PressCancel(d);
                         })
      .Run([&] { GetParam().open(form); });
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileColumns, ::testing::ValuesIn(kDialogs), DialogName);

// ---- Names take the detail view's room first; names alike but for their
// numbers stay apart even where they must be cut.

struct NameCase {
  const char* name;
  QString prefix;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class FileNames : public Window, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FileNames, ShowWholeOrKeepWhatTellsThemApart) {
  QStringList names;
  for (const char* number : {"0001", "0003", "0010", "1000"}) {
    names.append(GetParam().prefix + number + ".jpg");
    files.File(names.last(), QByteArray(76800, 'x'));
  }
  TModalScript()
      .Then<QFileDialog>("the open-picture dialog",
                         [&](QFileDialog* d) {
                           QTreeView* details = ShowDetails(d, files.Dir(), names);
                           QHeaderView* header = details->header();
                           const auto namesFirst = [&] {
                             return OtherColumnsWholeOrHidden(details) &&
                                    (header->sectionSize(0) >= Needed(details, 0) || AllOtherColumnsHidden(details));
                           };
                           (void)QTest::qWaitFor(namesFirst);
                           EXPECT_TRUE(namesFirst())
                               << "name column " << header->sectionSize(0) << " of " << Needed(details, 0) << " needed";
                           // A cut name loses its middle, and the cut names still differ.
                           EXPECT_EQ(details->textElideMode(), Qt::ElideMiddle);
                           const QFontMetrics metrics(details->font());
                           const int textRoom = header->sectionSize(0) - details->iconSize().width() -
                                                details->indentation() - 3 * metrics.averageCharWidth();
                           QSet<QString> shown;
                           for (const QString& name : names)
                             shown.insert(metrics.elidedText(name, Qt::ElideMiddle, textRoom));
                           EXPECT_EQ(shown.size(), names.size()) << "room for " << textRoom << " pixels";
                           PressCancel(d);
                         })
      .Run([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
}

INSTANTIATE_TEST_SUITE_P(Prefixes, FileNames,
                         ::testing::Values(NameCase{"Camera", "IMG_"},
                                           NameCase{"LongCaption",
                                                    "Summer holiday at the lake with the whole family, photo "}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// ---- The tests keep their settings in a home of their own.

TEST(OwnHome, DialogSettingsGoToTheTestsHomeNotTheUsers) {
  const QString home = QDir::homePath();
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_NE(home, QString::fromLocal8Bit(user->pw_dir));
  for (auto location : {QStandardPaths::ConfigLocation, QStandardPaths::GenericDataLocation,
                        QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
    EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(home + "/"))
        << QStandardPaths::writableLocation(location).toStdString();
  }

  QWidget owner;
  TSaveDialog dialog(&owner);
  TModalScript().Then<QFileDialog>("the save dialog", [](QFileDialog* d) { PressCancel(d); }).Run([&] {
    dialog.Execute();
  });
  EXPECT_TRUE(
      QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf"));
}

}  // namespace

}  // namespace qtwindow
