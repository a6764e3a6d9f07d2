// SPDX-License-Identifier: MIT
// Centring a top-level window, frame included, on its screen's available area.
#include "screen_centring.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace qtwindow {

namespace {

void MoveFrameToCentre(QWidget* window) {
  const QRect screenArea = window->screen()->availableGeometry();
  const QRect frame = window->frameGeometry();
  // move() places the frame's top-left corner.
  window->move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), screenArea).topLeft());
}

// The frame's size is known only after the window manager has put the window
// into it. Depending on how the manager places the frame, Qt learns of it
// with a move of the window, or only when it is activated or painted in its
// frame; at each of these the window is centred again if its frame has a
// size it was not yet centred with.
class TFrameCentring : public QObject {
 public:
  explicit TFrameCentring(QWidget* window) : QObject(window), window_(window) {}

  void Centre() {
    centredFrame_ = window_->frameGeometry().size();
    MoveFrameToCentre(window_);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool placed =
        type == QEvent::Move || type == QEvent::Show || type == QEvent::WindowActivate || type == QEvent::Paint;
    if (placed && window_->isVisible() && window_->frameGeometry().size() != centredFrame_) Centre();
    return false;
  }

 private:
  QWidget* window_;
  QSize centredFrame_;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  auto* centring = new TFrameCentring(window);
  window->installEventFilter(centring);
  centring->Centre();
}

}  // namespace qtwindow
