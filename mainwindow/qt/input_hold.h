// SPDX-License-Identifier: MIT
// Holds the program's windows still while work runs behind them: they keep
// painting, but take no clicks or keys, and their owner cannot close them.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace qtwindow {

class TInputHold : public QObject {
 public:
  // While the object lives, no window takes user input except `open` (once it
  // is set), and closing `window` calls onClose instead of closing it.
  TInputHold(QWidget* window, std::function<void()> onClose);
  ~TInputHold() override;
  TInputHold(const TInputHold&) = delete;
  TInputHold& operator=(const TInputHold&) = delete;

  // The one window that takes input despite the hold (a dialog over the work).
  void LetThrough(QWidget* open) { open_ = open; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool InsideOpenWindow(QObject* watched) const;

  QWidget* window_;
  std::function<void()> onClose_;
  QPointer<QWidget> open_;
};

}  // namespace qtwindow
