// SPDX-License-Identifier: MIT
// Measuring where a window stands against its screen's centre.
#include "window_centre.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Only guards against waiting for ever: a window manager frames a window at once,
// but a busy machine may deliver the news late.
constexpr int kFramingLimitMs = 10000;
constexpr int kCentringLimitMs = 2000;
// The frame may shift the window by a pixel or so.
constexpr int kCentredWithin = 4;

QPoint FrameOffCentre(QWidget* window) {
  return window->frameGeometry().center() - window->screen()->availableGeometry().center();
}

bool UnderAWindowManager() { return qEnvironmentVariableIsSet("JPEG_TO_PDF_TEST_WINDOW_MANAGER"); }

}  // namespace

QPoint FrameOffCentreOnceFramed(QWidget* window) {
  // Unframed, the frame is the window itself, which stood centred from the
  // start: under a window manager the frame is waited for first. A frame that
  // never comes means the window manager is not there, and the window's
  // centring by its frame goes untested: that fails the test.
  if (UnderAWindowManager()) {
    const bool framed =
        QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, kFramingLimitMs);
    EXPECT_TRUE(framed) << "the window manager named in JPEG_TO_PDF_TEST_WINDOW_MANAGER ("
                        << qgetenv("JPEG_TO_PDF_TEST_WINDOW_MANAGER").constData() << ") never framed the window";
  }
  (void)QTest::qWaitFor([window] { return FrameOffCentre(window).manhattanLength() <= kCentredWithin; },
                        kCentringLimitMs);
  return FrameOffCentre(window);
}
