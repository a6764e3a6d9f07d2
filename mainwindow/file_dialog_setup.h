// SPDX-License-Identifier: MIT
// The settings both of the window's file dialogs share.
#pragma once

#include <QFileDialog>
#include <QString>

namespace qtwindow {

// Sets dialog up as the window's file dialogs are: Qt's own dialog rather than
// the desktop's (so that it can hold a preview pane and be driven alike
// everywhere), one filter shown by its description only, any typed name
// accepted, names shown whole before the detail columns beside them, and
// lastName, when there is one, chosen at the start.
void SetUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& filter, const QString& lastName);

}  // namespace qtwindow
