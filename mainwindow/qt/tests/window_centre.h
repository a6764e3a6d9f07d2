// SPDX-License-Identifier: MIT
// Where a window stands against the centre of its screen's available area.
#pragma once

#include <QPoint>

class QWidget;

// How far the centre of the window's frame lies from the centre of its
// screen's available area. A window manager frames a window a moment after it
// shows, and the window is centred again then. Where the tests run under a
// window manager (JPEG_TO_PDF_TEST_WINDOW_MANAGER is set), this first waits
// for the frame, and fails the test when none comes; then it waits up to two
// seconds for the frame to come to the centre, and answers the offset it ends
// with.
QPoint FrameOffCentreOnceFramed(QWidget* window);
