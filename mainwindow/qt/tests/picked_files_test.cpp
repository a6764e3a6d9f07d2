// SPDX-License-Identifier: MIT
// Which files the open-picture dialog returns, and in which order: exactly what
// the person picked, in the order the file view shows it, whatever the names
// hold, with no stale name from another folder and no typed pattern.
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "fixtures.h"
#include "modal_script.h"
#include "open_picture_fixture.h"
#include "qt_printers.h"

namespace qtwindow {

namespace {

// Adds to the shared fixture the one helper that the tests below build their expected results
// with.
class PickedFiles : public TOpenPictureDialogFixture {
 protected:
  // Keeps the order of `names`, so a comparison with the result checks the order of the files as
  // well as which they are.
  QStringList Paths(const QStringList& names) const {
    QStringList paths;
    for (const QString& name : names) paths.append(files.Path(name));
    return paths;
  }
};

// ---- Order: the order the file view shows, whatever the clicking order.

struct TClick {
  QString name;
  Qt::KeyboardModifiers modifiers;
};

// One run of clicks in the detail view under a given sorting, and the files that must come back.
struct OrderCase {
  // Becomes the last part of the test's name through the suite's name generator, so it may hold
  // only letters, digits and underscores and must be unique within its suite. The same goes for
  // the other case types here.
  const char* name;
  int sortColumn;  // of the detail view: 0 name, 1 size
  Qt::SortOrder sortOrder;
  // Made in this order. The first has no modifier and so starts a new selection; later ones extend
  // it with Shift or toggle one file with Ctrl.
  std::vector<TClick> clicks;
  // In the order of the rows, which differs from the order of the clicks.
  QStringList picked;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of a dump of its bytes, so it must stay in the namespace of the type.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class PickedOrder : public PickedFiles, public ::testing::WithParamInterface<OrderCase> {};

// Sorts the detail view, clicks the files in the case's order and compares the result with the
// rows' order. In all the cases the two orders differ, so returning files as they were clicked
// would fail.
TEST_P(PickedOrder, IsTheOrderTheFileViewShows) {
  const OrderCase& c = GetParam();
  // Sizes differ from the names' order, so sorting by size shows.
  files.File("a.jpg", QByteArray(300, 'a'));
  files.File("b.jpg", QByteArray(100, 'b'));
  files.File("c.jpg", QByteArray(400, 'c'));
  files.File("d.jpg", QByteArray(200, 'd'));
  // Ascending order by sort column. By size it is b (100 bytes), d (200), a (300), c (400). A
  // column used by a new case needs an entry here, as `at` throws for a missing key.
  const std::map<int, QStringList> shownOrder{{0, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
                                              {1, {"b.jpg", "d.jpg", "a.jpg", "c.jpg"}}};

  // An ASSERT that fails inside the lambda leaves only the lambda, not the test; the outer
  // ASSERT_TRUE then judges what Execute answered.
  ASSERT_TRUE(Execute([&](QFileDialog* d) {
    // Sorting by a column needs the tree view, which the dialog shows in detail mode.
    d->setViewMode(QFileDialog::Detail);
    OpenFolder(d, files.Dir());
    // The file model fills in the background, so the listing has to be complete before the sorting
    // is changed.
    ASSERT_TRUE(WaitUntilSortedByName(d, shownOrder.at(0)));
    // As a click on the column's header does.
    d->findChild<QTreeView*>("treeView")->sortByColumn(c.sortColumn, c.sortOrder);
    // A copy, because the map is const and a descending case reverses the list.
    QStringList order = shownOrder.at(c.sortColumn);
    if (c.sortOrder == Qt::DescendingOrder) std::reverse(order.begin(), order.end());
    // The rows must have settled before the clicks: a Shift click selects the range between two
    // rows, so its meaning depends on their order at that moment.
    ASSERT_TRUE(WaitUntilListedInOrder(d, order));
    for (const TClick& click : c.clicks) ClickFile(d, click.name, click.modifiers);
    PressAccept(d);
  }));

  EXPECT_EQ(dialog.Files(), Paths(c.picked));
}

// In ShiftThenCtrl, d is clicked, Shift on b selects b to d, and Ctrl adds a, giving all four. In
// CtrlClickDeselects, the second Ctrl click on b takes it out again, leaving a and c. In BySize,
// the clicks c, a, b come back as b (100), a (300), c (400).
INSTANTIATE_TEST_SUITE_P(
    Clicks, PickedOrder,
    ::testing::Values(OrderCase{"CtrlClicksInAnyOrder",
                                0,
                                Qt::AscendingOrder,
                                {{"d.jpg", {}}, {"a.jpg", Qt::ControlModifier}, {"c.jpg", Qt::ControlModifier}},
                                {"a.jpg", "c.jpg", "d.jpg"}},
                      OrderCase{"ShiftThenCtrl",
                                0,
                                Qt::AscendingOrder,
                                {{"d.jpg", {}}, {"b.jpg", Qt::ShiftModifier}, {"a.jpg", Qt::ControlModifier}},
                                {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
                      OrderCase{"CtrlClickDeselects",
                                0,
                                Qt::AscendingOrder,
                                {{"c.jpg", {}},
                                 {"b.jpg", Qt::ControlModifier},
                                 {"a.jpg", Qt::ControlModifier},
                                 {"b.jpg", Qt::ControlModifier}},
                                {"a.jpg", "c.jpg"}},
                      OrderCase{"NamesDescending",
                                0,
                                Qt::DescendingOrder,
                                {{"a.jpg", {}}, {"d.jpg", Qt::ControlModifier}, {"b.jpg", Qt::ControlModifier}},
                                {"d.jpg", "b.jpg", "a.jpg"}},
                      OrderCase{"BySize",
                                1,
                                Qt::AscendingOrder,
                                {{"c.jpg", {}}, {"a.jpg", Qt::ControlModifier}, {"b.jpg", Qt::ControlModifier}},
                                {"b.jpg", "a.jpg", "c.jpg"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// ---- Names: any name the dialog lists comes through exactly. (Qt lists only
// names it can decode as UTF-8; those it returns encode back to the same bytes.)

struct NameCase {
  const char* name;
  // Raw bytes as the file system stores them, not a QString, so that the test can compare bytes at
  // the end of the round trip.
  QByteArray localName;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class PickedName : public PickedFiles, public ::testing::WithParamInterface<NameCase> {};

// Picks the file alone, then together with zz.jpg, since the name box writes one name and several
// names differently.
TEST_P(PickedName, ComesThroughExactlyAloneAndBesideAnother) {
  const QByteArray localPath = files.LocalFile(GetParam().localName, "any contents");
  // The name as the dialog lists it; the file itself was made from the undecoded bytes.
  const QString shown = QFile::decodeName(GetParam().localName);
  files.File("zz.jpg", "other");

  ASSERT_TRUE(Execute([&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {shown}); }));
  EXPECT_EQ(dialog.Files(), QStringList({files.Path(shown)}));
  // Comparing the encoded path catches a name that looks the same but has other bytes. `value(0)`
  // gives an empty string for an empty list, so a missing result fails here instead of stopping
  // the program.
  EXPECT_EQ(QFile::encodeName(dialog.Files().value(0)), localPath);

  // Several picked files stand in quotes in the name box, which must not matter.
  ASSERT_TRUE(Execute([&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {"zz.jpg", shown}); }));
  // zz.jpg is asked for first but expected last, as it sorts after the name in each case.
  EXPECT_EQ(dialog.Files(), QStringList({files.Path(shown), files.Path("zz.jpg")}));
}

// The C++ escapes are not part of the names: the first holds two plain double quotes and the
// fourth a single backslash. Windows does not allow several of these names, so the suite needs a
// file system that does.
INSTANTIATE_TEST_SUITE_P(Names, PickedName,
                         ::testing::Values(NameCase{"DoubleQuotes", "say \"hi\".jpg"},
                                           NameCase{"Apostrophe", "it's.jpg"}, NameCase{"LeadingBlanks", "  lead.jpg"},
                                           NameCase{"Backslash", "back\\slash.jpg"},
                                           NameCase{"WildcardCharacters", "what[1]*?.jpg"},
                                           NameCase{"NotAscii", "caf\xC3\xA9 \xE5\x86\x99\xE7\x9C\x9F.jpg"}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// ---- Folders: entering one forgets the name picked in the previous one.

struct FolderCase {
  const char* name;
  std::function<void(QFileDialog*)> enterSub;  // picks a.jpg somehow, then enters "sub"
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class EnteringAFolder : public PickedFiles, public ::testing::WithParamInterface<FolderCase> {};

// Picks a.jpg, enters "sub" in the case's way without closing the dialog, then picks x.jpg there.
// A leftover a.jpg would show in the name box or in the result.
TEST_P(EnteringAFolder, ClearsTheStaleNameAndPicksOnlyFromTheNewFolder) {
  files.Jpeg("a.jpg");
  QDir(files.Dir()).mkdir("sub");
  files.Jpeg("sub/x.jpg");

  ASSERT_TRUE(Execute([&](QFileDialog* d) {
    OpenFolder(d, files.Dir());
    // Both entries must be there before `enterSub` clicks on them.
    ASSERT_TRUE(WaitUntilListed(d, "sub") && WaitUntilListed(d, "a.jpg"));
    GetParam().enterSub(d);
    // Entering may take effect after the event that caused it. Going on too early would look at
    // the old folder's name box and look for x.jpg in the wrong listing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->directory() == QDir(files.Path("sub")); }));
    EXPECT_EQ(FileNameBox(d)->text(), "");
    ClickFiles(d, {"x.jpg"});
    PressAccept(d);
  }));
  EXPECT_EQ(dialog.Files(), QStringList({files.Path("sub/x.jpg")}));
}

INSTANTIATE_TEST_SUITE_P(Ways, EnteringAFolder,
                         ::testing::Values(FolderCase{"EnterOnTheFolderBesideAPickedFile",
                                                      [](QFileDialog* d) {
                                                        ClickFile(d, "a.jpg");
                                                        // Ctrl keeps a.jpg selected while making the folder
                                                        // the current item, which is the one Return acts on.
                                                        ClickFile(d, "sub", Qt::ControlModifier);
                                                        PressKeyInFileView(d, Qt::Key_Return);
                                                      }},
                                           FolderCase{"DoubleClickOnTheFolder",
                                                      [](QFileDialog* d) {
                                                        ClickFile(d, "a.jpg");
                                                        QAbstractItemView* view = VisibleFileView(d);
                                                        // The file model is a tree of the whole file system,
                                                        // so the search starts at the first row under the
                                                        // view's root. By default `match` accepts any text
                                                        // starting with "sub" and stops at the first hit,
                                                        // which is enough as a.jpg is the only other entry.
                                                        const QModelIndexList match = view->model()->match(
                                                            view->model()->index(0, 0, view->rootIndex()),
                                                            Qt::DisplayRole, "sub");
                                                        ASSERT_FALSE(match.isEmpty());
                                                        // `visualRect` is in viewport coordinates, so the
                                                        // clicks go to the viewport and not to the view.
                                                        const QPoint at = view->visualRect(match.first()).center();
                                                        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                                                        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                                                      }},
                                           FolderCase{"TypedFolderName",
                                                      [](QFileDialog* d) {
                                                        ClickFile(d, "a.jpg");
                                                        TypeAndAccept(d, "sub");
                                                      }}),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A selected folder neither appears in the result nor makes Open enter it while a file is selected
// too.
TEST_F(PickedFiles, OpenWithAFileAndAFolderSelectedPicksTheFile) {
  files.Jpeg("a.jpg");
  QDir(files.Dir()).mkdir("sub");
  ASSERT_TRUE(Execute([&](QFileDialog* d) { ChooseFiles(d, files.Dir(), {"sub", "a.jpg"}); }));
  EXPECT_EQ(dialog.Files(), Paths({"a.jpg"}));
}

// ---- Patterns: a typed pattern filters the view and adds nothing.

struct PatternCase {
  const char* name;
  QString typed;
  // The whole listing in order, not just the matches. Folders stay visible under a name filter, so
  // "sub" is listed wherever the view remains in the fixture folder.
  QStringList listed;
  QString folder = {};  // where the view is afterwards, within the fixture folder
};

void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class TypedPattern : public PickedFiles, public ::testing::WithParamInterface<PatternCase> {};

// Accepts a pattern twice and then cancels. Execute must answer false: had either accept closed
// the dialog with a result, it would answer true.
TEST_P(TypedPattern, FiltersTheViewAndAddsNothing) {
  for (const char* name : {"a.jpg", "b.jpeg", "IMG_1.jpg", "IMG_2.jpg"}) files.Jpeg(name);
  QDir(files.Dir()).mkdir("sub");
  for (const char* name : {"sub/c.jpeg", "sub/d.jpg"}) files.Jpeg(name);

  EXPECT_FALSE(Execute([&](QFileDialog* d) {
    OpenFolder(d, files.Dir());
    // Folders come first and case is ignored, so the IMG names follow b.jpeg, although capitals
    // precede small letters in byte order.
    ASSERT_TRUE(WaitUntilSortedByName(d, {"sub", "a.jpg", "b.jpeg", "IMG_1.jpg", "IMG_2.jpg"}));
    TypeAndAccept(d, GetParam().typed);
    // Checked before the next steps, which need an open dialog.
    ASSERT_TRUE(d->isVisible()) << "the dialog closed on a pattern";
    EXPECT_EQ(d->directory(), QDir(files.Path(GetParam().folder)));
    ASSERT_TRUE(WaitUntilListedInOrder(d, GetParam().listed)) << ListedNames(d).join(", ").toStdString();
    // Open again with the pattern still in the box filters again, adding nothing.
    PressAccept(d);
    ASSERT_TRUE(d->isVisible()) << "the dialog closed on the pattern left in its box";
    PressCancel(d);
  }));
  EXPECT_TRUE(dialog.Files().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, TypedPattern,
    ::testing::Values(PatternCase{"Extension", "*.jpeg", {"sub", "b.jpeg"}},
                      PatternCase{"Prefix", "IMG_*", {"sub", "IMG_1.jpg", "IMG_2.jpg"}},
                      PatternCase{"OneCharacter", "IMG_?.jpg", {"sub", "IMG_1.jpg", "IMG_2.jpg"}},
                      PatternCase{"SeveralInQuotes", "\"a*\" \"b*\"", {"sub", "a.jpg", "b.jpeg"}},
                      PatternCase{"InAnotherFolder", "sub/*.jpeg", {"c.jpeg"}, "sub"},
                      PatternCase{"SeveralInAnotherFolder", "\"sub/c*\" \"sub/d*\"", {"c.jpeg", "d.jpg"}, "sub"}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// Accepting a pattern leaves the dialog usable: a later pick returns that file alone, without the
// pattern or the other match, IMG_1.jpg.
TEST_F(PickedFiles, AfterAPatternTheFilesPickedFromTheFilteredViewAreReturned) {
  for (const char* name : {"a.jpg", "IMG_1.jpg", "IMG_2.jpg"}) files.Jpeg(name);
  ASSERT_TRUE(Execute([&](QFileDialog* d) {
    OpenFolder(d, files.Dir());
    TypeAndAccept(d, "IMG_*");
    // Waits until a.jpg has been filtered out, so that the click falls on the filtered rows.
    ASSERT_TRUE(WaitUntilListedInOrder(d, {"IMG_1.jpg", "IMG_2.jpg"}));
    ClickFiles(d, {"IMG_2.jpg"});
    PressAccept(d);
  }));
  EXPECT_EQ(dialog.Files(), Paths({"IMG_2.jpg"}));
}

}  // namespace

}  // namespace qtwindow
