// SPDX-License-Identifier: MIT
// The save dialog on its own: its filter, the default extension, the question
// before replacing a file, and where it opens again.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "dialog_driver.h"
#include "fixtures.h"
#include "modal_script.h"
#include "save_dialog.h"

namespace qtwindow {

namespace {

class SaveDialog : public ::testing::Test {
 protected:
  // Runs the dialog under a script the test has filled, and passes on the answer of
  // TSaveDialog::Execute. Tests that expect a second window, such as the replace question, need
  // this form.
  bool Execute(TModalScript& script) {
    bool confirmed = false;
    script.Run([&] { confirmed = dialog.Execute(); });
    return confirmed;
  }
  // Shorthand for a run in which the file dialog is the only window; `act` has to accept or cancel
  // it, or the run cannot end.
  bool Execute(const std::function<void(QFileDialog*)>& act) {
    TModalScript script;
    script.Then<QFileDialog>("the save dialog", act);
    return Execute(script);
  }

  TFixtureFolder files;
  QWidget owner;
  // Declared after `owner`, which is its QObject parent, so it is destroyed first and the parent
  // never tries to delete a member. It lives for the whole test, so a name accepted in one Execute
  // is still there in the next.
  TSaveDialog dialog{&owner};
};

TEST_F(SaveDialog, IsAResizableWidgetDialogWithOnePdfFilterListingPdfFiles) {
  files.File("old.pdf", "pdf");
  files.File("OLD2.PDF", "pdf");
  files.Jpeg("a.jpg");

  Execute([&](QFileDialog* d) {
    // The checks below look up Qt's own child widgets, which a native dialog would not offer.
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(d->isSizeGripEnabled());
    QComboBox* filters = FilterBox(d);
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->count(), 1);
    EXPECT_EQ(filters->currentText(), "Fichier PDF");
    EXPECT_EQ(d->findChild<QCheckBox*>(), nullptr);
    OpenFolder(d, files.Dir());
    // The folder is listed in the background, so the absence of a.jpg means something only once
    // the PDF files have appeared. The upper-case OLD2.PDF shows that the filter ignores case.
    ASSERT_TRUE(WaitUntilListed(d, "old.pdf") && WaitUntilListed(d, "OLD2.PDF"));
    EXPECT_FALSE(ListedNames(d).contains("a.jpg"));
    PressCancel(d);
  });
}

struct NameCase {
  const char* name;
  QString typed;
  QString saved;
};

// GoogleTest finds this by argument type and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class TypedOutputName : public SaveDialog, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TypedOutputName, GetsTheDefaultExtensionOnlyWhenItHasNone) {
  ASSERT_TRUE(Execute([&](QFileDialog* d) {
    OpenFolder(d, files.Dir());
    TypeAndAccept(d, GetParam().typed);
  }));
  // "report" has no extension and gains ".PDF" in capitals, while "report.txt" is kept as typed
  // and does not become "report.txt.PDF".
  EXPECT_EQ(dialog.FileName(), files.Path(GetParam().saved));
}

INSTANTIATE_TEST_SUITE_P(Names, TypedOutputName,
                         ::testing::Values(NameCase{"NoExtension", "report", "report.PDF"},
                                           NameCase{"PdfExtension", "report.pdf", "report.pdf"},
                                           NameCase{"OtherExtension", "report.txt", "report.txt"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(SaveDialog, AsksBeforeReplacingAnExistingFile) {
  files.File("out.pdf", "old");
  QString question;
  TModalScript script;
  script.Then<QFileDialog>("the save dialog", [&](QFileDialog* d) { TypeAndAccept(d, files.Path("out.pdf")); })
      .Then<QMessageBox>("the question whether to replace the file", [&](QMessageBox* box) {
        // The text is copied out while the box is still open, since pressing Yes closes it.
        question = box->text();
        Press(box, QMessageBox::Yes);
      });

  EXPECT_TRUE(Execute(script));
  EXPECT_TRUE(question.contains("out.pdf")) << question.toStdString();
  EXPECT_EQ(dialog.FileName(), files.Path("out.pdf"));
  EXPECT_EQ(files.Contents("out.pdf"), "old");  // the dialog only names the file
}

TEST_F(SaveDialog, CancelAnswersFalseAndKeepsThePreviousName) {
  ASSERT_TRUE(Execute([&](QFileDialog* d) { TypeAndAccept(d, files.Path("first.pdf")); }));
  // The second name is typed but not accepted. Execute returns before it stores a name, so the
  // first one stays.
  EXPECT_FALSE(Execute([&](QFileDialog* d) {
    TypeFileNames(d, files.Path("second.pdf"));
    PressCancel(d);
  }));
  EXPECT_EQ(dialog.FileName(), files.Path("first.pdf"));
}

TEST_F(SaveDialog, OpensAgainWithThePreviousOutputPath) {
  ASSERT_TRUE(Execute([&](QFileDialog* d) { TypeAndAccept(d, files.Path("first.pdf")); }));

  QString shownFolder;
  QString shownName;
  Execute([&](QFileDialog* d) {
    // The folder and name are read inside the step because the QFileDialog is a local of Execute
    // and is gone when it returns.
    shownFolder = d->directory().absolutePath();
    shownName = FileNameBox(d)->text();
    PressCancel(d);
  });

  EXPECT_EQ(shownFolder, files.Dir().absolutePath());
  // The stored full path comes back split: its folder becomes the dialog's directory, and the name
  // box holds just the file name.
  EXPECT_EQ(shownName, "first.pdf");
}

}  // namespace

}  // namespace qtwindow
