// SPDX-License-Identifier: MIT
// The three commands driven as a person uses them: clicking the buttons, picking
// files in the real dialogs and reading the outcome box.
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "dialog_driver.h"
#include "fixtures.h"
#include "form1.h"
#include "modal_script.h"

namespace qtwindow {

namespace {

// Tests the TForm1 window by clicking its buttons while a TModalScript answers the dialogs that
// open. FormCommands gives every test a newly shown form and its own folder of files, and its
// helpers turn a command into one call: AddPictures fills the list, and Convert saves the document
// and returns the outcome box as a ShownMessage. Tests then compare list entries, button states
// and files on disk. Two parameterised fixtures build on it, one for cancelling the open dialog
// and one for a table of conversion results.
struct ShownMessage {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

class FormCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    // The simulated clicks need the window on screen. A fatal failure here makes googletest skip
    // the test's body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  QStringList Entries() const {
    QStringList entries;
    for (int row = 0; row < form.ListBox1->count(); ++row) entries.append(form.ListBox1->item(row)->text());
    return entries;
  }

  // Gives full paths in the order of `names`, ready to compare with Entries().
  QStringList Paths(const QStringList& names) const {
    QStringList paths;
    for (const QString& name : names) paths.append(files.Path(name));
    return paths;
  }

  // The state table: Button1 always enabled, the other two exactly when the list holds entries.
  void ExpectButtonsFor(const QStringList& entries) const {
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_EQ(form.Button2->isEnabled(), !entries.isEmpty());
    EXPECT_EQ(form.Button3->isEnabled(), !entries.isEmpty());
  }

  // The click is handed to the script instead of being made first, because `act` has to work while
  // the dialog is open.
  void RunOpenDialog(const std::function<void(QFileDialog*)>& act) {
    TModalScript().Then<QFileDialog>("the open-picture dialog", act).Run([&] {
      QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
  }

  // "Sekil ac", then clicks the files of the fixture folder and presses Open.
  void AddPictures(const QStringList& names) {
    RunOpenDialog([&](QFileDialog* dialog) { ChooseFiles(dialog, files.Dir(), names); });
  }

  // "Sekil ac", then types a name into the file-name box and presses Open.
  void AddTyped(const QString& text) {
    RunOpenDialog([&](QFileDialog* dialog) { TypeAndAccept(dialog, text); });
  }

  // "PDF formatina cevir", types the output path, confirms replacing it when
  // asked, and reads the outcome box.
  ShownMessage Convert(const QString& outputPath, bool replaceQuestionExpected = false) {
    // If no outcome box appears, this keeps its empty texts and NoIcon, so a caller's comparison
    // fails.
    ShownMessage shown;
    TModalScript script;
    script.Then<QFileDialog>("the save dialog", [&](QFileDialog* dialog) { TypeAndAccept(dialog, outputPath); });
    // Steps are expected in the order they are added, so the question has to stand between the
    // save dialog and the outcome box.
    if (replaceQuestionExpected) {
      script.Then<QMessageBox>("the question whether to replace the file",
                               [](QMessageBox* question) { Press(question, QMessageBox::Yes); });
    }
    script.Then<QMessageBox>("the outcome box", [&](QMessageBox* box) {
      // Everything is copied before the button is pressed, as pressing it closes the box.
      shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
      Press(box, QMessageBox::Ok);
    });
    script.Run([&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });
    return shown;
  }

  void ClickEntry(int row) {
    QListWidget* list = form.ListBox1;
    // A list's items are drawn in its viewport, and visualItemRect answers in the viewport's
    // coordinates, so the click has to go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
  }

  // Declared before the form so that the folder outlives it; members are destroyed in reverse
  // order.
  TFixtureFolder files;
  TForm1 form;
};

TEST_F(FormCommands, StartsWithAnEmptyListAndOnlyButton1Enabled) {
  EXPECT_TRUE(Entries().isEmpty());
  ExpectButtonsFor({});
}

TEST_F(FormCommands, AddedPicturesAreAppendedAsFullPathsInTheOrderTheDialogListsThem) {
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpg");
  files.Jpeg("c.jpeg");

  // Added alone and first, so it must stay ahead of names that sort before it: later pictures are
  // appended and the list is not sorted again.
  AddPictures({"c.jpeg"});
  EXPECT_EQ(Entries(), Paths({"c.jpeg"}));
  ExpectButtonsFor(Entries());

  // The files are clicked as b, a but expected as a, b: within one visit the dialog's listing
  // decides the order, not the clicks.
  AddPictures({"b.jpg", "a.jpg"});
  EXPECT_EQ(Entries(), Paths({"c.jpeg", "a.jpg", "b.jpg"}));
}

TEST_F(FormCommands, PicturesWithAnyNameAreListedExactlyAndConverted) {
  // Leading blanks, a backslash, a non-ASCII letter and both quote marks could each be altered by
  // trimming, path handling or splitting quoted names. The names stand in the order the dialog
  // sorts them, which the comparison below relies on.
  const QStringList names{"  lead.jpg", "back\\slash.jpg", "caf\u00e9.jpg", "it's.jpg", "say \"hi\".jpg"};
  for (const QString& name : names) files.Jpeg(name);

  AddPictures(names);
  EXPECT_EQ(Entries(), Paths(names));

  const ShownMessage shown = Convert(files.Path("out.pdf"));
  EXPECT_EQ(shown.text, "\rUgurla cevrildi !");
  EXPECT_EQ(PdfPageCount(files.Path("out.pdf")), int(names.size()));
}

class CancelledOpenDialog : public FormCommands, public ::testing::WithParamInterface<int> {};

TEST_P(CancelledOpenDialog, KeepsTheListAndTheButtons) {
  QStringList names;
  // A parameter of 2 makes p0.jpg and p1.jpg; 0 makes no files, and the test starts from an empty
  // list.
  for (int i = 0; i < GetParam(); ++i) names.append(QFileInfo(files.Jpeg(QString("p%1.jpg").arg(i))).fileName());
  // ChooseFiles waits for a listing that is not empty, which an empty folder never gives, so the
  // step is left out for 0.
  if (!names.isEmpty()) AddPictures(names);
  const QStringList before = Entries();

  RunOpenDialog([&](QFileDialog* dialog) {
    OpenFolder(dialog, files.Dir());
    // With a file selected, Cancel has a real choice to discard.
    if (!names.isEmpty()) ClickFiles(dialog, {names.first()});
    PressCancel(dialog);
  });

  EXPECT_EQ(Entries(), before);
  ExpectButtonsFor(before);
}

INSTANTIATE_TEST_SUITE_P(EmptyAndFilledList, CancelledOpenDialog, ::testing::Values(0, 2));

TEST_F(FormCommands, SamePictureAddedTwiceIsListedTwiceAndBecomesTwoPages) {
  files.Jpeg("a.jpg");
  AddPictures({"a.jpg"});
  // A second visit is needed because one selection in the dialog cannot hold the same file twice.
  AddPictures({"a.jpg"});
  EXPECT_EQ(Entries(), Paths({"a.jpg", "a.jpg"}));

  const ShownMessage shown = Convert(files.Path("twice.pdf"));
  EXPECT_EQ(shown.text, "\rUgurla cevrildi !");
  EXPECT_EQ(PdfPageCount(files.Path("twice.pdf")), 2);
}

TEST_F(FormCommands, DeleteWithNothingSelectedChangesNothing) {
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpg");
  AddPictures({"a.jpg", "b.jpg"});
  // The test means something only if adding pictures selects none of them; otherwise the click
  // would rightly delete an entry.
  ASSERT_TRUE(form.ListBox1->selectedItems().isEmpty());

  QTest::mouseClick(form.Button2, Qt::LeftButton);

  EXPECT_EQ(Entries(), Paths({"a.jpg", "b.jpg"}));
  ExpectButtonsFor(Entries());
}

TEST_F(FormCommands, DeleteRemovesOnlyTheSelectedEntryAndLeavesNothingSelected) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) files.Jpeg(name);
  AddPictures({"a.jpg", "b.jpg", "c.jpg"});

  // The middle row is chosen so that removing the first or the last entry by mistake would show.
  ClickEntry(1);
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  EXPECT_EQ(Entries(), Paths({"a.jpg", "c.jpg"}));
  ExpectButtonsFor(Entries());

  // Nothing is selected afterwards, so a second click deletes nothing more.
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  EXPECT_EQ(Entries(), Paths({"a.jpg", "c.jpg"}));
}

TEST_F(FormCommands, DeletingTheLastEntryDisablesSilAndConvert) {
  files.Jpeg("a.jpg");
  AddPictures({"a.jpg"});
  ExpectButtonsFor(Entries());

  ClickEntry(0);
  QTest::mouseClick(form.Button2, Qt::LeftButton);

  EXPECT_TRUE(Entries().isEmpty());
  ExpectButtonsFor({});
}

TEST_F(FormCommands, TypedNameOfAMissingFileIsListedAndConvertingNamesItsPosition) {
  files.Jpeg("a.jpg");
  AddPictures({"a.jpg"});
  RunOpenDialog([&](QFileDialog* dialog) {
    // The typed name has no folder, so the dialog has to stand in the fixture folder for the entry
    // to get the expected path.
    OpenFolder(dialog, files.Dir());
    TypeAndAccept(dialog, "gone.jpg");
  });
  EXPECT_EQ(Entries(), Paths({"a.jpg", "gone.jpg"}));

  const ShownMessage shown = Convert(files.Path("out.pdf"));
  // Positions count from 0: gone.jpg is the second entry, so the message ends in 1.
  EXPECT_EQ(shown.text, "\rSekil seciminde problem yarandi1.");
  EXPECT_FALSE(QFileInfo::exists(files.Path("out.pdf")));
}

// One conversion through the save dialog, and the box that reports it.
struct OutcomeCase {
  const char* name;
  QStringList entries;  // files of the fixture folder, in list order
  QString output;       // relative to the fixture folder
  QMessageBox::Icon icon;
  QString caption;
  QString text;
  int pages;  // of the written document; 0 when none may be written
};

// googletest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the struct's bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class ConversionOutcome : public FormCommands, public ::testing::WithParamInterface<OutcomeCase> {
 protected:
  // Two colour JPEGs of different shapes are usable. The one-component JPEG and the PNG with a
  // .jpg name are expected to be refused, the latter showing that contents count and not the
  // extension.
  void MakeFixtures() {
    files.Jpeg("a.jpg", {64, 48});
    files.Jpeg("b.jpg", {30, 90}, QImage::Format_RGB32, Qt::blue);
    files.Jpeg("grey.jpg", {40, 40}, QImage::Format_Grayscale8, Qt::gray);
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::green);
    png.save(files.Path("png-named.jpg"), "PNG");
  }
};

TEST_P(ConversionOutcome, ShowsItsBoxAndLeavesListAndButtonsAsTheyWere) {
  const OutcomeCase& c = GetParam();
  MakeFixtures();
  // Each entry gets its own visit to the dialog. Chosen together they would come in listing order,
  // and a case such as grey.jpg before a.jpg could not be set up.
  for (const QString& entry : c.entries) AddPictures({entry});
  const QStringList before = Entries();
  // The expected messages name list positions, so the test stops here if the list was not built as
  // the case says.
  ASSERT_EQ(before, Paths(c.entries));

  const ShownMessage shown = Convert(files.Path(c.output));

  EXPECT_EQ(shown.icon, c.icon);
  EXPECT_EQ(shown.caption, c.caption);
  EXPECT_EQ(shown.text, c.text);
  EXPECT_EQ(shown.buttons, QMessageBox::Ok);
  if (c.pages > 0) EXPECT_EQ(PdfPageCount(files.Path(c.output)), c.pages);
  else EXPECT_FALSE(QFileInfo::exists(files.Path(c.output)));
  EXPECT_EQ(Entries(), before);
  ExpectButtonsFor(before);
}

// The carriage return in front belongs to the text, which is compared exactly.
const QString kSuccess = "\rUgurla cevrildi !";
const QString kNotPossible = "\rMumkun deyil !";
// `position` is the entry's index from 0, so ProblemAt(2) is the message for the third entry.
QString ProblemAt(int position) { return QString("\rSekil seciminde problem yarandi%1.").arg(position); }

// The last argument names each test after its case. googletest accepts only letters, digits and
// underscores there and needs the names to be unique, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Results, ConversionOutcome,
    ::testing::Values(
        OutcomeCase{"AllUsable", {"a.jpg", "b.jpg"}, "out.pdf", QMessageBox::Information, "Information", kSuccess, 2},
        OutcomeCase{
            "GreyscaleFirst", {"grey.jpg", "a.jpg"}, "out.pdf", QMessageBox::Critical, "Error", ProblemAt(0), 0},
        OutcomeCase{"GreyscaleThird",
                    {"a.jpg", "b.jpg", "grey.jpg"},
                    "out.pdf",
                    QMessageBox::Critical,
                    "Error",
                    ProblemAt(2),
                    0},
        // Every entry is checked, but the box names the first unusable one.
        OutcomeCase{"TwoUnusable",
                    {"a.jpg", "grey.jpg", "png-named.jpg"},
                    "out.pdf",
                    QMessageBox::Critical,
                    "Error",
                    ProblemAt(1),
                    0},
        OutcomeCase{
            "PngNamedJpg", {"a.jpg", "png-named.jpg"}, "out.pdf", QMessageBox::Critical, "Error", ProblemAt(1), 0},
        OutcomeCase{"OutputFolderMissing",
                    {"a.jpg"},
                    "no-such-folder/out.pdf",
                    QMessageBox::Critical,
                    "Error",
                    kNotPossible,
                    0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(FormCommands, ExistingOutputIsReplacedAfterConfirmation) {
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpg");
  files.File("out.pdf", "an older document");
  AddPictures({"a.jpg", "b.jpg"});

  // Since out.pdf already exists, the save dialog asks before accepting it, and the script has to
  // expect that question.
  const ShownMessage shown = Convert(files.Path("out.pdf"), /*replaceQuestionExpected=*/true);

  EXPECT_EQ(shown.text, "\rUgurla cevrildi !");
  // The older contents were plain text, so a page count of 2 shows that a new document took their
  // place.
  EXPECT_EQ(PdfPageCount(files.Path("out.pdf")), 2);
}

TEST_F(FormCommands, ExistingOutputStaysAsItWasWhenAnEntryIsUnusable) {
  files.Jpeg("a.jpg");
  files.Jpeg("grey.jpg", {40, 40}, QImage::Format_Grayscale8);
  files.File("out.pdf", "an older document");
  AddPictures({"a.jpg", "grey.jpg"});

  const ShownMessage shown = Convert(files.Path("out.pdf"), /*replaceQuestionExpected=*/true);

  EXPECT_EQ(shown.text, "\rSekil seciminde problem yarandi1.");
  // Confirming the replacement must not by itself touch the file: grey.jpg is refused, and the
  // older contents have to survive.
  EXPECT_EQ(files.Contents("out.pdf"), "an older document");
}

TEST_F(FormCommands, DecliningToReplaceReturnsToTheSaveDialogAndConvertsNothing) {
  files.Jpeg("a.jpg");
  files.File("out.pdf", "an older document");
  AddPictures({"a.jpg"});

  // The steps are written out because Convert would wait for an outcome box, and none is expected
  // here. After No the save dialog has to be met a second time, which proves that declining leads
  // back to it.
  TModalScript()
      .Then<QFileDialog>("the save dialog", [&](QFileDialog* dialog) { TypeAndAccept(dialog, files.Path("out.pdf")); })
      .Then<QMessageBox>("the question whether to replace the file",
                         [](QMessageBox* question) { Press(question, QMessageBox::No); })
      .Then<QFileDialog>("the save dialog, still open", [](QFileDialog* dialog) { PressCancel(dialog); })
      .Run([&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });

  EXPECT_EQ(files.Contents("out.pdf"), "an older document");
  EXPECT_EQ(Entries(), Paths({"a.jpg"}));
}

TEST_F(FormCommands, CancellingTheSaveDialogConvertsNothingAndShowsNoBox) {
  files.Jpeg("a.jpg");
  AddPictures({"a.jpg"});

  // An outcome box would fail the script as a window nobody expected.
  TModalScript()
      .Then<QFileDialog>("the save dialog",
                         [&](QFileDialog* dialog) {
                           OpenFolder(dialog, files.Dir());
                           // A name is typed first, so that Cancel has to discard an output that
                           // was ready to be accepted.
                           TypeFileNames(dialog, "out.pdf");
                           PressCancel(dialog);
                         })
      .Run([&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });

  EXPECT_FALSE(QFileInfo::exists(files.Path("out.pdf")));
  // Also looks for the name with a suffix added, so that a file written under that name would not
  // go unnoticed.
  EXPECT_FALSE(QFileInfo::exists(files.Path("out.pdf.PDF")));
  EXPECT_EQ(Entries(), Paths({"a.jpg"}));
  ExpectButtonsFor(Entries());
}

}  // namespace

}  // namespace qtwindow
