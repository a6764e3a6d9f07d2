// SPDX-License-Identifier: MIT
// The settings both of the window's file dialogs share.
#pragma once

#include <QFileDialog>
#include <QString>

#include "windowlogic/form_layout.h"

namespace qtwindow {

// The dialog filter for `filter`: "Description (patterns)". With
// HideNameFilterDetails the description shows without its patterns; Qt takes
// the patterns from the last parenthesised part, so a description may hold
// parentheses of its own.
QString NameFilter(const windowlogic::TFileFilter& filter);

// Sets dialog up as the window's file dialogs are: Qt's own dialog rather than
// the desktop's (so that it can hold a preview pane and be driven alike
// everywhere), `look`'s one filter shown by its description only, any typed
// name accepted, an existing file replaced only once the person agrees where
// `look` says so, `look`'s extension appended to a name typed without one,
// names shown whole before the detail columns beside them, and lastName, when
// there is one, chosen at the start.
void SetUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const windowlogic::TFileDialogLook& look,
                     const QString& lastName);

}  // namespace qtwindow
