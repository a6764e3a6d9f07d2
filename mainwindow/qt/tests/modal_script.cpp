// SPDX-License-Identifier: MIT
// Acting on each modal window a command opens, one step per window.
#include "modal_script.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// How long a step may wait for its window before the test gives up on it. Only
// a guard against hanging: a working command opens its window at once.
constexpr qint64 kStepLimitMs = 20000;

std::string Describe(const QWidget* w) {
  if (w == nullptr) return "no modal window";
  return std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
}

}  // namespace

void TModalScript::Run(const std::function<void()>& command) {
  size_t next = 0;
  bool givingUp = false;
  QPointer<QWidget> lastHandled;
  QElapsedTimer sinceLastStep;
  sinceLastStep.start();

  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool fresh = modal != nullptr && modal->isVisible() && modal != lastHandled;
    if (givingUp) {
      if (modal != nullptr) modal->close();
      return;
    }
    if (fresh && next < steps_.size() && steps_[next].matches(modal)) {
      lastHandled = modal;
      const auto act = steps_[next].act;
      ++next;
      sinceLastStep.restart();
      // Acting may open a nested modal window; acting from a timer of its own
      // keeps this poll running meanwhile.
      QTimer::singleShot(0, modal, [act, window = QPointer<QWidget>(modal)] {
        if (window) act(window);
      });
      return;
    }
    if (sinceLastStep.elapsed() < kStepLimitMs) return;
    if (next < steps_.size())
      ADD_FAILURE() << "waited in vain for: " << steps_[next].what << " (showing: " << Describe(modal) << ")";
    else if (modal != nullptr) ADD_FAILURE() << "a modal window stays open after the last step: " << Describe(modal);
    else return;  // every step taken; the command is still busy without a window
    givingUp = true;
  });

  poll.start();
  command();
  poll.stop();

  for (size_t i = next; i < steps_.size() && !givingUp; ++i)
    ADD_FAILURE() << "the command ended before: " << steps_[i].what;
}
