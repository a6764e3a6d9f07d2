#include "result_message.h"

#include <QScreen>
#include <QStyle>

namespace {

// Every text starts with a carriage return, which the box shows as an empty
// first line above the message.
const QString kLeadingBreak = QStringLiteral("\r");

// A message box that centres itself on the screen rather than over its owner.
class TScreenCentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // settles the box's final size
    const QRect screenArea = screen()->availableGeometry();
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screenArea).topLeft());
  }
};

}  // namespace

TResultMessage ResultMessageFor(pdfassembly::TConvertResult result) {
  switch (result) {
    case pdfassembly::crSuccess:
      return {QMessageBox::Information, QStringLiteral("Information"),
              kLeadingBreak + QStringLiteral("Ugurla cevrildi !")};
    case pdfassembly::crBadOutput:
    case pdfassembly::crWriteFailed:
      return {QMessageBox::Critical, QStringLiteral("Error"),
              kLeadingBreak + QStringLiteral("Mumkun deyil !")};
    default:
      return {QMessageBox::Critical, QStringLiteral("Error"),
              kLeadingBreak + QStringLiteral("Sekil seciminde problem yarandi") +
                  QString::number(result) + QStringLiteral(".")};
  }
}

void ShowResultMessage(QWidget* owner, pdfassembly::TConvertResult result) {
  const TResultMessage message = ResultMessageFor(result);
  TScreenCentredMessageBox box(message.icon, message.caption, message.text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
