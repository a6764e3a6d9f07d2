// SPDX-License-Identifier: MIT
// Draws list rows as usual but gives every row the same height, so the list
// shows one line of the window's font per entry whatever font the system picks.
#pragma once

#include <QStyledItemDelegate>

namespace qtwindow {

class TFixedRowHeightDelegate : public QStyledItemDelegate {
 public:
  TFixedRowHeightDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_};
  }

 private:
  int rowHeight_;
};

}  // namespace qtwindow
