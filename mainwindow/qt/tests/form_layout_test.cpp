// SPDX-License-Identifier: MIT
// The window as it first shows: its frame, its components and the tab order.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "form1.h"
#include "window_centre.h"

namespace qtwindow {

namespace {

class FormLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  TForm1 form;
};

TEST_F(FormLayout, WindowHasItsCaptionFixedClientAreaAndNoMaximiseButton) {
  EXPECT_EQ(form.windowTitle(), "Convert JPEG to PDF");
  EXPECT_EQ(form.size(), QSize(418, 235));
  EXPECT_EQ(form.minimumSize(), QSize(418, 235));
  EXPECT_EQ(form.maximumSize(), QSize(418, 235));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(form.backgroundRole(), QPalette::Button);
}

TEST_F(FormLayout, WindowIsCentredOnTheScreen) {
  const QPoint offCentre = FrameOffCentreOnceFramed(&form);
  EXPECT_LE(offCentre.manhattanLength(), 4) << "off the centre by " << offCentre.x() << "," << offCentre.y();
}

TEST_F(FormLayout, WindowHasItsOwnIconIncluding32x32) {
  const QIcon icon = form.windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
  EXPECT_FALSE(icon.pixmap(32, 32).toImage().isNull());
}

TEST_F(FormLayout, WindowFontIsMsSansSerifTenPixelsAndTheControlsUseIt) {
  EXPECT_EQ(form.font().family(), "MS Sans Serif");
  EXPECT_EQ(form.font().pixelSize(), 10);
  for (QWidget* control : std::initializer_list<QWidget*>{form.Button1, form.Button2, form.Button3, form.ListBox1}) {
    EXPECT_EQ(control->font().family(), "MS Sans Serif") << control->objectName().toStdString();
    EXPECT_EQ(control->font().pixelSize(), 10);
  }
}

TEST_F(FormLayout, ComponentsStandWhereTheLayoutTableSays) {
  struct Row {
    const char* name;
    QWidget* widget;
    QRect geometry;
    QString caption;
    bool enabled;
  };
  const Row rows[] = {
      {"Button1", form.Button1, {7, 7, 104, 20}, "Sekil ac", true},
      {"Button2", form.Button2, {117, 7, 105, 20}, "Sil", false},
      {"Button3", form.Button3, {7, 208, 319, 20}, "PDF formatina cevir", false},
      {"ListBox1", form.ListBox1, {7, 33, 403, 169}, {}, true},
      {"Label1", form.Label1, {338, 210, 49, 14}, form.Label1->text(), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.widget->parentWidget(), &form);
    EXPECT_EQ(row.widget->geometry(), row.geometry);
    EXPECT_EQ(row.widget->isEnabled(), row.enabled);
    EXPECT_TRUE(row.widget->isVisible());
    if (auto* button = qobject_cast<QPushButton*>(row.widget)) {
      EXPECT_EQ(button->text(), row.caption);
      EXPECT_FALSE(button->isDefault());
      EXPECT_FALSE(button->autoDefault());
    }
  }
}

TEST_F(FormLayout, Label1IsBlueBoldShellDlgTwelvePixelsAndNeverTakesFocus) {
  QLabel* label = form.Label1;
  EXPECT_FALSE(label->text().isEmpty());
  EXPECT_EQ(label->font().family(), "MS Shell Dlg 2");
  EXPECT_EQ(label->font().pixelSize(), 12);
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
  // Blue as drawn, not only as set: the label's text pixels are blue.
  const QImage drawn = label->grab().toImage();
  int bluePixels = 0;
  int otherInk = 0;
  const QColor background = drawn.pixelColor(0, 0);
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      if (c == background) continue;
      (c.blue() > 150 && c.red() < 120 && c.green() < 120) ? ++bluePixels : ++otherInk;
    }
  }
  EXPECT_GT(bluePixels, 10);
  EXPECT_GT(bluePixels, otherInk) << "text drawn in another colour";
}

TEST_F(FormLayout, ListHoldsOneEntryPerThirteenPixelRowSelectableOneAtATimeUnsorted) {
  QListWidget* list = form.ListBox1;
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  list->addItems({"/b.jpg", "/a.jpg"});
  EXPECT_EQ(list->item(0)->text(), "/b.jpg");
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 13);
  EXPECT_EQ(list->visualItemRect(list->item(1)).top(), list->visualItemRect(list->item(0)).top() + 13);
}

TEST_F(FormLayout, TabVisitsButton1Button2Button3ThenTheList) {
  // The state with entries in the list, where all three buttons are enabled.
  form.ListBox1->addItem("/a.jpg");
  form.Button2->setEnabled(true);
  form.Button3->setEnabled(true);
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Button1->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), form.Button1);

  std::vector<QWidget*> visited;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  const std::vector<QWidget*> expected{form.Button2, form.Button3, form.ListBox1, form.Button1};
  EXPECT_EQ(visited, expected);
}

}  // namespace

}  // namespace qtwindow
