// SPDX-License-Identifier: MIT
// The outcome box: its kind, caption and text for every result, and how it shows.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "qt_printers.h"
#include "modal_script.h"
#include "result_message.h"
#include "window_centre.h"

namespace qtwindow {

namespace {

TEST(ResultMessage, EveryResultHasItsKindCaptionAndText) {
  struct Case {
    pdfassembly::TConvertResult result;
    QMessageBox::Icon icon;
    QString caption;
    QString text;
  };
  // The numbers 0, 2 and 1234567 reach the default branch of ResultMessageFor, which writes the
  // number straight after the text and closes with a full stop. The long one also shows that its
  // digits are not grouped.
  const Case cases[] = {
      {pdfassembly::crWriteFailed, QMessageBox::Critical, "Error", "\rMumkun deyil !"},
      {pdfassembly::crSuccess, QMessageBox::Information, "Information", "\rUgurla cevrildi !"},
      {pdfassembly::crBadOutput, QMessageBox::Critical, "Error", "\rMumkun deyil !"},
      {0, QMessageBox::Critical, "Error", "\rSekil seciminde problem yarandi0."},
      {2, QMessageBox::Critical, "Error", "\rSekil seciminde problem yarandi2."},
      {1234567, QMessageBox::Critical, "Error", "\rSekil seciminde problem yarandi1234567."},
  };
  for (const Case& c : cases) {
    // The checks below are the same lines for every row, so the trace adds the result that was
    // being checked to a failure.
    SCOPED_TRACE(c.result);
    const TResultMessage message = ResultMessageFor(c.result);
    EXPECT_EQ(message.icon, c.icon);
    EXPECT_EQ(message.caption, c.caption);
    EXPECT_EQ(message.text, c.text);
  }
}

// Shows the box for `result` and hands it to `look` before pressing OK.
void ShowAndLook(pdfassembly::TConvertResult result, const std::function<void(QMessageBox*)>& look) {
  QWidget owner;
  owner.setGeometry(10, 10, 200, 100);  // far from the centre, so centring on it would show
  owner.show();
  TModalScript()
      .Then<QMessageBox>("the outcome box",
                         [&](QMessageBox* box) {
                           // A failed ASSERT inside `look` returns from `look` alone, so the click
                           // still follows and ends the box's exec().
                           look(box);
                           QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                         })
      .Run([&] { ShowResultMessage(&owner, result); });
}

TEST(ResultMessage, BoxHasOneOkButtonTheExactTextAndSitsInTheScreenCentre) {
  ShowAndLook(2, [](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), "\rSekil seciminde problem yarandi2.");
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    // The button's text may carry an ampersand that marks its shortcut key, so it is dropped
    // before comparing.
    EXPECT_EQ(box->button(QMessageBox::Ok)->text().remove('&'), "OK");
    EXPECT_TRUE(box->isModal());
    const QPoint offCentre = FrameOffCentreOnceFramed(box);
    // The tolerance equals the one FrameOffCentreOnceFramed waits for; a smaller one here could
    // fail on an offset that already ended the wait. Offsets add up: 3 across and 1 down passes, 3
    // and 2 does not.
    EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << "," << offCentre.y();
  });
}

// Rows of the text label that hold any ink.
std::vector<bool> InkedRows(QLabel* label) {
  const QImage drawn = label->grab().toImage();
  // The corner pixel is taken as background, so nothing may be drawn there. Any pixel that differs
  // from it, even a faint edge of a letter, makes its row count as inked.
  const QColor background = drawn.pixelColor(0, 0);
  std::vector<bool> inked(size_t(drawn.height()), false);
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixelColor(x, y) != background) inked[size_t(y)] = true;
  return inked;
}

// Looks at the drawn pixels, because text() returns the carriage return whether or not the label
// breaks the line there.
TEST(ResultMessage, LeadingCarriageReturnShowsAsAnEmptyFirstLine) {
  ShowAndLook(pdfassembly::crSuccess, [](QMessageBox* box) {
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    const int line = label->fontMetrics().lineSpacing();
    const std::vector<bool> inked = InkedRows(label);
    ASSERT_GE(int(inked.size()), 2 * line) << "the text takes a single line";
    // The first line is blank, the message stands on the second.
    const int firstLineEnd = (int(inked.size()) - 2 * line) / 2 + line;
    // With 40 rows and a line spacing of 16, two lines leave 8 rows over, 4 of them above the
    // text. The first line then ends at 4 + 16 = 20, so rows 0 to 19 must be blank and more than 8
    // of the rest inked.
    EXPECT_EQ(std::count(inked.begin(), inked.begin() + firstLineEnd, true), 0);
    EXPECT_GT(std::count(inked.begin() + firstLineEnd, inked.end(), true), line / 2);
  });
}

}  // namespace

}  // namespace qtwindow
