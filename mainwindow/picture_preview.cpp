// SPDX-License-Identifier: MIT
#include "picture_preview.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

#include "preview_decoder.h"

namespace qtwindow {

namespace {

// Large photos are decoded straight to at most this size, then shrunk to the
// pane: the JPEG decoder scales by 1/2, 1/4 or 1/8 while decoding, which is
// much quicker than decoding every pixel.
constexpr QSize kDecodeBound(1024, 1024);

// One worker thread for every preview: the decodes queue behind each other, and
// those whose file is no longer highlighted when their turn comes give up at once.
QThreadPool* DecodingThread() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool(QCoreApplication::instance());
    p->setMaxThreadCount(1);
    return p;
  }();
  return pool;
}

}  // namespace

TPicturePreview::TPicturePreview(QWidget* parent) : QFrame(parent) {
  // The JPEG decoder reports every file it cannot read on standard error; the
  // pane says so by staying empty. QT_LOGGING_RULES can still turn them on.
  // The rule is set once for the process, not again for every pane.
  static const bool quietDecoder = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    return true;
  }();
  (void)quietDecoder;
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setMinimumSize(120, 120);
}

TPicturePreview::~TPicturePreview() { ++*latest_; }

QSize TPicturePreview::sizeHint() const {
  const int side = std::clamp(screen()->availableGeometry().width() / 5, minimumWidth(), 220);
  return {side, side};
}

void TPicturePreview::ShowFile(const QByteArray& localPath) {
  if (localPath == file_) return;
  const uint64_t request = ++*latest_;
  file_ = localPath;
  decoding_ = true;
  // The previous picture would stand for the wrong file until this one is decoded.
  picture_ = QImage();
  update();
  auto* watcher = new QFutureWatcher<QImage>(this);
  connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, request] {
    Show(request, watcher->result());
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run(DecodingThread(), [latest = latest_, request, localPath] {
    const auto abandoned = [&] { return latest->load() != request; };
    return abandoned() ? QImage() : DecodePreview(localPath, kDecodeBound, abandoned);
  }));
}

void TPicturePreview::Clear() {
  ++*latest_;
  file_.clear();
  decoding_ = false;
  picture_ = QImage();
  update();
  emit Shown();
}

void TPicturePreview::Show(uint64_t request, const QImage& picture) {
  if (request != latest_->load()) return;  // the highlight has moved on
  decoding_ = false;
  picture_ = picture;
  update();
  emit Shown();
}

QRect TPicturePreview::PictureArea() const {
  const QRect pane = contentsRect().adjusted(4, 4, -4, -4);
  QRect area(QPoint(0, 0), FitInside(picture_.size(), pane.size()));
  area.moveCenter(pane.center());
  return area;
}

void TPicturePreview::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(PictureArea(), picture_);
}

}  // namespace qtwindow
