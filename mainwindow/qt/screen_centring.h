// SPDX-License-Identifier: MIT
// Centres a top-level window, frame included, on the available area of its screen.
#pragma once

class QWidget;

namespace qtwindow {

// Centres `window` now, by its client area while the frame is unknown, and
// again once the window manager has framed it, so that the frame stands in the
// centre. Moving the window by hand afterwards is left alone.
void CentreOnScreen(QWidget* window);

}  // namespace qtwindow
