// SPDX-License-Identifier: MIT
// Showing the box that tells how a conversion ended.
#include "result_message.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMargins>
#include <QStyle>

#include "screen_centring.h"
#include "windowlogic/outcome_message.h"

namespace qtwindow {

namespace {

// The width a window needs for the window manager to show `caption` whole.
// The manager draws it in a font of its own beside buttons of its own, neither
// of which the program can ask for; Qt's message box allows 50 pixels for
// them, which is too little under common themes ("Info...tion"). Room is made
// for the caption twice as wide as in a bold title font, and for five
// title-bar buttons.
int WidthForCaption(const QString& caption, const QStyle* style) {
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption);
  return 2 * captionWidth + 5 * style->pixelMetric(QStyle::PM_TitleBarHeight);
}

// A message box that centres itself on the screen rather than over its owner,
// wide enough for its caption.
class TScreenCentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // The box sets its own size from its layout whenever that changes, so the
    // room is asked for inside the layout: the button row, which spans it, is
    // made at least as wide as the caption needs.
    if (auto* buttons = findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"))) {
      const QMargins margins = layout()->contentsMargins();
      buttons->setMinimumWidth(WidthForCaption(windowTitle(), style()) - margins.left() - margins.right());
    }
    QMessageBox::showEvent(event);  // settles the box's size
    CentreOnScreen(this);
  }
};

}  // namespace

TResultMessage ResultMessageFor(pdfassembly::TConvertResult result) {
  const windowlogic::TOutcomeMessage message = windowlogic::OutcomeMessageFor(result);
  return {message.Kind == windowlogic::TOutcomeKind::Information ? QMessageBox::Information : QMessageBox::Critical,
          QString::fromStdString(message.Caption), QString::fromStdString(message.Text)};
}

void ShowResultMessage(QWidget* owner, pdfassembly::TConvertResult result) {
  const TResultMessage message = ResultMessageFor(result);
  TScreenCentredMessageBox box(message.icon, message.caption, message.text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace qtwindow
