// SPDX-License-Identifier: MIT
// Letting Enter and Return press a focused push button.
#include "enter_clicks_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace qtwindow {

namespace {

// Qt's push button answers Enter only when it is a default or auto-default
// button, which would also give it a default button's frame; this filter
// answers Enter on the button itself instead.
class TEnterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = static_cast<QPushButton*>(watched);
    if (!key->isAutoRepeat() && button->isEnabled()) button->click();
    return true;
  }
};

}  // namespace

void LetEnterClick(QPushButton* button) { button->installEventFilter(new TEnterFilter(button)); }

}  // namespace qtwindow
