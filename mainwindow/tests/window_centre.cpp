#include "window_centre.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

constexpr int kFramingLimitMs = 2000;
// The frame may shift the window by a pixel or so.
constexpr int kCentredWithin = 4;

QPoint FrameOffCentre(QWidget* window) {
  return window->frameGeometry().center() - window->screen()->availableGeometry().center();
}

}  // namespace

QPoint FrameOffCentreOnceFramed(QWidget* window) {
  (void)QTest::qWaitFor([window] { return FrameOffCentre(window).manhattanLength() <= kCentredWithin; },
                        kFramingLimitMs);
  return FrameOffCentre(window);
}
