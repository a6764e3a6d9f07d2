// SPDX-License-Identifier: MIT
// The open-picture dialog on its own: what it lists, what it returns, and
// where it opens again.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "dialog_driver.h"
#include "fixtures.h"
#include "modal_script.h"
#include "open_picture_fixture.h"
#include "preview_decoder.h"

namespace qtwindow {

namespace {

class OpenPictureDialog : public TOpenPictureDialogFixture {};

TEST_F(OpenPictureDialog, IsAResizableWidgetDialogWithOneJpegFilterAndNoReadOnlyBox) {
  Execute([](QFileDialog* d) {
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(d->isSizeGripEnabled());
    EXPECT_LT(d->minimumWidth(), d->maximumWidth());
    EXPECT_TRUE(d->windowTitle().isEmpty() || d->windowTitle() == QFileDialog().windowTitle());
    QComboBox* filters = FilterBox(d);
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->count(), 1);
    EXPECT_EQ(filters->currentText(), "Fichier image JPEG (*.jpg)");
    EXPECT_EQ(d->findChild<QCheckBox*>(), nullptr);
    PressCancel(d);
  });
}

TEST_F(OpenPictureDialog, ListsJpgAndJpegFilesWhateverTheirCaseAndNothingElse) {
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpeg");
  files.Jpeg("C.JPG");
  files.File("d.png", "png");
  files.File("e.pdf", "pdf");
  files.File("jpg", "no extension");
  QDir(files.Dir()).mkdir("folder");

  Execute([&](QFileDialog* d) {
    OpenFolder(d, files.Dir());
    ASSERT_TRUE(WaitUntilListed(d, "a.jpg") && WaitUntilListed(d, "b.jpeg") && WaitUntilListed(d, "C.JPG"));
    QStringList listed = ListedNames(d);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"C.JPG", "a.jpg", "b.jpeg", "folder"}));
    PressCancel(d);
  });
}

TEST_F(OpenPictureDialog, ReturnsClickedFilesAsFullPaths) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) files.Jpeg(name);

  ASSERT_TRUE(Execute([&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {"c.jpg", "a.jpg"}); }));

  EXPECT_EQ(dialog.Files(), QStringList({files.Path("a.jpg"), files.Path("c.jpg")}));
  EXPECT_EQ(dialog.FileName(), files.Path("a.jpg"));
}

struct TypedCase {
  const char* name;
  QString typed;         // "@" stands for the fixture folder's path
  QStringList returned;  // likewise
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class TypedNames : public OpenPictureDialog, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedNames, AreReturnedAsTypedEvenWhenNoSuchFileExists) {
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpg");
  files.Jpeg("say \"hi\".jpg");
  const QString folder = files.Dir().absolutePath();
  QString typed = GetParam().typed;
  typed.replace("@", folder);

  ASSERT_TRUE(Execute([&](QFileDialog* d) {
    OpenFolder(d, files.Dir());
    ASSERT_TRUE(WaitUntilListed(d, "a.jpg"));
    TypeAndAccept(d, typed);
  }));

  QStringList expected = GetParam().returned;
  expected.replaceInStrings("@", folder);
  EXPECT_EQ(dialog.Files(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypedNames,
    ::testing::Values(TypedCase{"MissingName", "gone.jpg", {"@/gone.jpg"}},
                      TypedCase{"MissingFullPath", "/no/such/folder/x.jpg", {"/no/such/folder/x.jpg"}},
                      TypedCase{"MissingWithoutExtension", "gone", {"@/gone"}},
                      TypedCase{"ExistingName", "a.jpg", {"@/a.jpg"}},
                      TypedCase{"ExistingBesideMissing", "\"a.jpg\" \"gone.jpg\"", {"@/a.jpg", "@/gone.jpg"}},
                      TypedCase{"MissingBesideExisting", "\"gone.jpg\" \"a.jpg\"", {"@/gone.jpg", "@/a.jpg"}},
                      TypedCase{"KeepTheirTypedOrder", "\"b.jpg\" \"a.jpg\"", {"@/b.jpg", "@/a.jpg"}},
                      TypedCase{"WholeNameWithQuotes", "say \"hi\".jpg", {"@/say \"hi\".jpg"}},
                      TypedCase{"LeadingBlanks", "  a.jpg", {"@/  a.jpg"}},
                      TypedCase{"Backslash", "back\\slash.jpg", {"@/back\\slash.jpg"}}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

TEST_F(OpenPictureDialog, CancelAnswersFalseAndKeepsThePreviousSelection) {
  files.Jpeg("a.jpg");
  files.Jpeg("b.jpg");
  ASSERT_TRUE(Execute([&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {"a.jpg"}); }));

  EXPECT_FALSE(Execute([&](QFileDialog* d) {
    ClickFiles(d, {"b.jpg"});
    PressCancel(d);
  }));

  EXPECT_EQ(dialog.Files(), QStringList({files.Path("a.jpg")}));
}

TEST_F(OpenPictureDialog, OpensAgainWithTheFirstPathOfThePreviousSelection) {
  for (const char* name : {"a.jpg", "b.jpg"}) files.Jpeg(name);
  ASSERT_TRUE(Execute([&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {"b.jpg"}); }));

  QString shownFolder;
  QString shownName;
  Execute([&](QFileDialog* d) {
    shownFolder = d->directory().absolutePath();
    shownName = FileNameBox(d)->text();
    PressCancel(d);
  });

  EXPECT_EQ(shownFolder, files.Dir().absolutePath());
  EXPECT_EQ(shownName, "b.jpg");
}

TEST(FitInside, ShrinksWhatIsTooLargeKeepingProportionsAndLeavesTheRest) {
  struct Case {
    QSize picture, box, fitted;
  };
  const Case cases[] = {
      {{1200, 600}, {200, 200}, {200, 100}},  // too wide
      {{300, 900}, {200, 200}, {66, 200}},    // too tall
      {{40, 30}, {200, 200}, {40, 30}},       // fits already
      {{200, 200}, {200, 200}, {200, 200}},   // exactly
      {{0, 0}, {200, 200}, {0, 0}},           // no picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitInside(c.picture, c.box), c.fitted) << c.picture.width() << "x" << c.picture.height();
}

}  // namespace

}  // namespace qtwindow
