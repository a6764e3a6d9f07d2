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

bool UnderAWindowManager() { return qEnvironmentVariableIsSet("JPEG_TO_PDF_TEST_WINDOW_MANAGER"); }

}  // namespace

QPoint FrameOffCentreOnceFramed(QWidget* window) {
  // Unframed, the frame is the window itself, which stood centred from the
  // start: under a window manager the frame is waited for first. On a busy
  // machine Qt may not learn of it at all; the window then counts as unframed.
  if (UnderAWindowManager()) {
    (void)QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, kFramingLimitMs);
  }
  (void)QTest::qWaitFor([window] { return FrameOffCentre(window).manhattanLength() <= kCentredWithin; },
                        kFramingLimitMs);
  return FrameOffCentre(window);
}
