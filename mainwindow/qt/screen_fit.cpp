// SPDX-License-Identifier: MIT
// Moving a dialog, frame included, inside its screen's available area.
#include "screen_fit.h"

#include <QScreen>
#include <QWidget>

namespace qtwindow {

void FitToScreen(QWidget& dialog, const QWidget* owner) {
  const QWidget* window = owner != nullptr ? owner->window() : nullptr;
  const QScreen* screen = window != nullptr ? window->screen() : dialog.screen();
  QSize frame(0, 0);
  if (window != nullptr && window->isVisible()) frame = window->frameGeometry().size() - window->geometry().size();
  const QSize room = screen->availableGeometry().size() - frame;

  // The dialog's layout would not let it become smaller than its widgets ask;
  // on a small screen they share what there is.
  dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room));
  dialog.resize(dialog.size().boundedTo(room));
}

}  // namespace qtwindow
