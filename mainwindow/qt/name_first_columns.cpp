// SPDX-License-Identifier: MIT
// Giving a file dialog's detail view its room to the names first.
#include "name_first_columns.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace qtwindow {

namespace {

// The detail view's columns, as the file dialog's model numbers them.
constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
// The columns beside the names, the one kept longest first. Every file the
// dialog lists is a JPEG image, so the type tells least.
constexpr int kOtherColumns[] = {kSizeColumn, kDateColumn, kTypeColumn};

// Watches the detail view and lays its columns out again, once per turn of the
// event loop however many changes come together.
class TNameFirstColumns : public QObject {
 public:
  explicit TNameFirstColumns(QTreeView* view) : QObject(view), view_(view) {
    layOut_.setSingleShot(true);
    layOut_.setInterval(0);
    connect(&layOut_, &QTimer::timeout, this, &TNameFirstColumns::LayOut);
    view->viewport()->installEventFilter(this);
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    for (int column : kOtherColumns) header->setSectionResizeMode(column, QHeaderView::Fixed);
    QAbstractItemModel* model = view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      connect(model, signal, this, [this] { layOut_.start(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { layOut_.start(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { layOut_.start(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { layOut_.start(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) layOut_.start();
    return false;
  }

 private:
  // What a column needs to show its header and every listed entry whole.
  int Needed(int column) const {
    const auto* view = static_cast<const QAbstractItemView*>(view_);
    return qMax(view->sizeHintForColumn(column), view_->header()->sectionSizeHint(column));
  }

  void LayOut() {
    QHeaderView* header = view_->header();
    int left = view_->viewport()->width() - Needed(kNameColumn);
    for (int column : kOtherColumns) {
      const int needed = Needed(column);
      const bool fits = needed <= left;
      header->setSectionHidden(column, !fits);
      if (!fits) continue;
      header->resizeSection(column, needed);
      left -= needed;
    }
  }

  QTreeView* view_;
  QTimer layOut_;
};

}  // namespace

void GiveNamesTheRoomFirst(QFileDialog& dialog) {
  for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
    if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
      view->setTextElideMode(Qt::ElideMiddle);
  }
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) new TNameFirstColumns(details);
}

}  // namespace qtwindow
