// SPDX-License-Identifier: MIT
// Enter and Return on a focused push button press it, as Space does.
#pragma once

class QPushButton;

namespace qtwindow {

// Makes Enter and Return click `button` while it has the keyboard focus. The
// button does not become a default button: Enter elsewhere in the window still
// presses nothing.
void LetEnterClick(QPushButton* button);

}  // namespace qtwindow
