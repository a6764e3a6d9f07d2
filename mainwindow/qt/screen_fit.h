// SPDX-License-Identifier: MIT
// Keeps a dialog, frame included, inside the available area of its screen.
#pragma once

class QWidget;

namespace qtwindow {

// Shrinks `dialog` to fit the available area of the screen `owner` is on (the
// dialog's own screen without an owner), leaving room for the window frame,
// which is taken to be as large as the owner's.
void FitToScreen(QWidget& dialog, const QWidget* owner);

}  // namespace qtwindow
