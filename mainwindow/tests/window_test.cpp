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
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include "dialog_driver.h"
#include "fixtures.h"
#include "form1.h"
#include "modal_script.h"
#include "open_hook.h"
#include "open_picture_dialog.h"
#include "qt_printers.h"
#include "result_message.h"
#include "save_dialog.h"
#include "window_centre.h"

namespace {

// The shared start of the tests on the main window: a fresh fixture folder and a form that is
// shown, exposed and active. An ASSERT that fails in SetUp keeps the test's body from running.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // Adds a file of the fixture folder to the list the way a person does, through Button1 and its
  // dialog. The answer is scripted before the click, because the click is what opens the modal
  // dialog.
  void AddPicture(const QString& name) {
    TModalScript()
        .Then<QFileDialog>("the open-picture dialog", [&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {name}); })
        .Run([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  }

  // Declared before the form, so it is destroyed after it: the folder outlives the window that
  // lists its files.
  TFixtureFolder files;
  TForm1 form;
};

// ---- Enter on a focused button presses it; there is no default button.

struct EnterCase {
  const char* name;
  int button;  // 1, 2 or 3
  Qt::Key key;
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of its
// raw bytes.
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
  // The dialogs that added the pictures took the activation, and a widget has the keyboard focus
  // only in an active window.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));

  // Buttons 1 and 3 each open a dialog, which is cancelled so that the list stays as it was.
  // Button2 opens none, so its script stays empty.
  TModalScript script;
  if (c.button == 1) script.Then<QFileDialog>("the open-picture dialog", [](QFileDialog* d) { PressCancel(d); });
  if (c.button == 3) script.Then<QFileDialog>("the save dialog", [](QFileDialog* d) { PressCancel(d); });
  script.Run([&] { QTest::keyClick(button, c.key); });

  // Button2 takes the selected row out, so two entries become one; after a cancelled dialog both
  // are still there.
  EXPECT_EQ(form.ListBox1->count(), c.button == 2 ? 1 : 2);
  EXPECT_FALSE(button->isDefault());
}

// The last argument turns each case's name into the end of the test's name, as in
// Buttons/EnterKey.PressesTheFocusedButton/ReturnOnButton1. GoogleTest requires these names to be
// unique, without spaces or punctuation.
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
  // Takes the form as an argument because the cases are made once for the program, while every
  // test has a form of its own.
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

// A widget's own position is relative to its parent, so its corner is mapped to the screen before
// the comparison. The whole widget has to lie in the area, not just its corner.
bool Inside(const QRect& area, QWidget* widget) {
  return area.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

TEST_P(DialogFit, FitsTheScreenWithItsButtonsAndPreviewShowing) {
  files.Jpeg("a.jpg");
  TModalScript()
      .Then<QFileDialog>("the dialog",
                         [&](QFileDialog* d) {
                           // The frame and the places of the buttons are settled only once the
                           // dialog is on the screen.
                           ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
                           const QRect available = d->screen()->availableGeometry();
                           EXPECT_TRUE(available.contains(d->frameGeometry()))
                               << "frame " << d->frameGeometry().width() << "x" << d->frameGeometry().height()
                               << "+" << d->frameGeometry().x() << "+" << d->frameGeometry().y() << " on "
                               << available.width() << "x" << available.height();
                           // Only the visible buttons in the dialog's button box are measured: a
                           // hidden one has no meaningful place, and other push buttons are not
                           // what this test is about.
                           for (QPushButton* button : d->findChildren<QPushButton*>()) {
                             if (button->isVisible() && button->parentWidget()->objectName() == "buttonBox")
                               EXPECT_TRUE(Inside(available, button)) << button->text().toStdString();
                           }
                           // A dialog without a picture preview skips this part; where there is
                           // one, it must also keep a usable width rather than be squeezed to fit.
                           if (auto* preview = d->findChild<QWidget*>("picturePreview")) {
                             EXPECT_TRUE(Inside(available, preview));
                             EXPECT_GE(preview->width(), 100);
                           }
                           PressCancel(d);
                         })
      .Run([&] { GetParam().open(form); });
}

// The prefix Dialogs and the suite's name are repeated in the filter of the double scale test, so
// a renaming here has to be made there as well.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFit,
    ::testing::ValuesIn(kDialogs), DialogName);

// At twice the scale, the screen offers a quarter of the room: the dialogs
// still fit it, and their file views still show names beside whole columns.
TEST(DialogFitAtDoubleScale, FitsTheScreen) {
  // Qt reads the scale factor when the application starts, so the test program runs itself again
  // as a child with the factor set.
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_SCALE_FACTOR", "2");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The filter picks the two dialog suites and leaves this test out; otherwise each child would
  // start another.
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=Dialogs/DialogFit.*:Dialogs/FileColumns.*"});
  // False also when the child could not be started, not just when two minutes have passed.
  ASSERT_TRUE(child.waitForFinished(120000));
  // GoogleTest exits with a value other than zero when a test fails. The child's output, both
  // channels merged, then becomes this test's message.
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
                           // With a caption 200 pixels wide in bold and a title bar 20 high, the
                           // box must be at least 2 * 200 + 3 * 20 = 460 wide.
                           EXPECT_GE(box->width(), 2 * caption + buttons) << box->width();
                           // The name Qt itself gives the label that holds a message box's text.
                           auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                           ASSERT_NE(label, nullptr);
                           EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text().trimmed()));
                           QAbstractButton* ok = box->button(QMessageBox::Ok);
                           EXPECT_GE(ok->width(), ok->sizeHint().width());
                           // Placing can come after the exposure, so the offset is taken once the
                           // frame has settled or the waiting has run out. It is measured across
                           // plus down: 2 and 2 just passes, 3 and 2 does not.
                           const QPoint offCentre = FrameOffCentreOnceFramed(box);
                           EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
                           QTest::mouseClick(ok, Qt::LeftButton);
                         })
      .Run([&] { ShowResultMessage(&owner, GetParam()); });
}

// Two named results and one number given directly, so that the box's shape is also checked for a
// value without a name here.
INSTANTIATE_TEST_SUITE_P(Results, OutcomeBoxShape, ::testing::Values(pdfassembly::crSuccess, pdfassembly::crBadOutput, 12345));

// ---- The busy cursor shows while a conversion runs, and only then.

TEST_F(Window, ConversionShowsTheBusyCursorForItsDuration) {
  files.Jpeg("a.jpg");
  AddPicture("a.jpg");
  std::vector<int> shapesDuringConversion;
  // Set only after the picture was added, so that openings made while choosing it are not
  // recorded. It is declared after the vector its hook fills, and so is gone before the vector is.
  TOpenHook watch(QFile::encodeName(files.Path("a.jpg")), [&] {
    // The hook runs on whichever thread opens the file. The cursor belongs to the window's thread,
    // and keeping to that thread also means the vector needs no lock.
    if (QThread::currentThread() != qApp->thread()) return;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // -1 is no cursor shape, so an opening without a busy cursor fails the comparison below.
    shapesDuringConversion.push_back(cursor != nullptr ? cursor->shape() : -1);
  });

  TModalScript()
      .Then<QFileDialog>("the save dialog", [&](QFileDialog* d) { TypeAndAccept(d, files.Path("out.pdf")); })
      .Then<QMessageBox>("the outcome box", [&](QMessageBox* box) {
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "busy over the outcome box";
        Press(box, QMessageBox::Ok);
      })
      .Run([&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });

  // An empty vector would let the loop below pass without comparing anything.
  ASSERT_FALSE(shapesDuringConversion.empty()) << "the conversion never opened the picture";
  for (int shape : shapesDuringConversion) EXPECT_EQ(shape, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- The detail view's columns show size, type and date whole.

class FileColumns : public Window, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(FileColumns, AreWideEnoughForWhatTheyHold) {
  // 76800 / 1024 = 75, which gives the size column a text with a decimal and a unit to hold.
  files.File("a.jpg", QByteArray(76800, 'x'));  // "75.0 KiB"
  files.File("b.pdf", QByteArray(1234567, 'x'));
  TModalScript()
      .Then<QFileDialog>("the dialog",
                         [&](QFileDialog* d) {
                           d->setViewMode(QFileDialog::Detail);
                           OpenFolder(d, files.Dir());
                           // The widths depend on the rows, so the listed file has to be there
                           // first. The open dialog lists a.jpg and the save dialog b.pdf, hence
                           // the name from the case.
                           ASSERT_TRUE(WaitUntilSortedByName(d, {GetParam().listedFile}));
                           auto* details = d->findChild<QTreeView*>("treeView");
                           ASSERT_TRUE(details->isVisible());
                           // The header widens its columns once the rows are laid out.
                           const auto wideEnough = [details](int column) {
                             // The cast is needed because QTreeView makes sizeHintForColumn
                             // protected while its base class has it public; the call is virtual
                             // and still reaches the tree view's own version.
                             return details->header()->sectionSize(column) >=
                                    static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column);
                           };
                           (void)QTest::qWaitFor([&] { return wideEnough(1) && wideEnough(2) && wideEnough(3); });
                           // The wait's answer is dropped because this loop checks the same widths
                           // again and names the column that is too narrow. Column 0, the name, is
                           // held to its own rule below.
                           for (int column = 1; column <= 3; ++column) {
                             EXPECT_GE(details->header()->sectionSize(column), static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column))
                                 << "column " << column;
                           }
                           // The names keep room beside them, whatever the screen leaves.
                           const int tenCharacters = 10 * QFontMetrics(details->font()).averageCharWidth();
                           // With an average character 7 pixels wide, for example, the name column
                           // needs at least 70.
                           EXPECT_GE(details->header()->sectionSize(0), tenCharacters)
                               << "name column " << details->header()->sectionSize(0);
                           PressCancel(d);
                         })
      .Run([&] { GetParam().open(form); });
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FileColumns,
    ::testing::ValuesIn(kDialogs), DialogName);

// ---- The tests keep their settings in a home of their own.

TEST(OwnHome, DialogSettingsGoToTheTestsHomeNotTheUsers) {
  const QString home = QDir::homePath();
  // The user database gives the real home whatever HOME says, while QDir::homePath follows HOME;
  // the two differ only when the tests were given a home of their own.
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_NE(home, QString::fromLocal8Bit(user->pw_dir));
  for (auto location : {QStandardPaths::ConfigLocation, QStandardPaths::GenericDataLocation,
                        QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
    // The slash ends the folder's name, so that /tmp/home2 does not pass as lying inside
    // /tmp/home.
    EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(home + "/"))
        << QStandardPaths::writableLocation(location).toStdString();
  }

  QWidget owner;
  TSaveDialog dialog(&owner);
  TModalScript().Then<QFileDialog>("the save dialog", [](QFileDialog* d) { PressCancel(d); }).Run([&] {
    dialog.Execute();
  });
  // Qt's file dialogs keep their view settings in QtProject.conf, even after Cancel, so the file
  // shows where the settings really went.
  EXPECT_TRUE(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                "/QtProject.conf"));
}

}  // namespace
