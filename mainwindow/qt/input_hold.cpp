// SPDX-License-Identifier: MIT
// Keeping the program's windows from taking input while work runs behind them.
#include "input_hold.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace qtwindow {

namespace {

// Events by which a person acts on a window. Pointer movement is let through:
// it only moves hover highlights.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
    case QEvent::Gesture: return true;
    default: return false;
  }
}

}  // namespace

TInputHold::TInputHold(QWidget* window, std::function<void()> onClose) : window_(window), onClose_(std::move(onClose)) {
  QCoreApplication::instance()->installEventFilter(this);
}

TInputHold::~TInputHold() { QCoreApplication::instance()->removeEventFilter(this); }

bool TInputHold::InsideOpenWindow(QObject* watched) const {
  if (open_.isNull()) return false;
  if (auto* widget = qobject_cast<QWidget*>(watched)) return widget->window() == open_;
  return watched == open_->windowHandle();
}

bool TInputHold::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && watched == window_) {
    event->ignore();
    onClose_();
    return true;
  }
  return IsUserInput(event->type()) && !InsideOpenWindow(watched);
}

}  // namespace qtwindow
