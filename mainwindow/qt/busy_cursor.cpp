// SPDX-License-Identifier: MIT
// Showing the busy cursor over the whole program for the life of an object.
#include "busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace qtwindow {

TBusyCursor::TBusyCursor() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The window is blocked until the work ends, so the cursor must reach the
  // screen now rather than with the next turn of the event loop.
  QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TBusyCursor::~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace qtwindow
