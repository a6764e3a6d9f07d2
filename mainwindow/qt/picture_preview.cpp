// SPDX-License-Identifier: MIT
// The preview pane: asking the preview thread for the highlighted file and showing its picture.
#include "picture_preview.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "preview_decoder.h"
#include "windowlogic/latest_request_worker.h"
#include "windowlogic/preview_geometry.h"

namespace qtwindow {

namespace {

// Large photos are decoded straight to at most this size, then shrunk to the
// pane: the JPEG decoder scales by 1/2, 1/4 or 1/8 while decoding, which is
// much quicker than decoding every pixel.
constexpr QSize kDecodeBound(1024, 1024);

using windowlogic::TLatestRequestWorker;

// The preview's one decoding thread, for every pane. The application object
// owns it and waits for it as it ends; by then every pane, and with it every
// request, is gone.
TLatestRequestWorker& DecodingThread() {
  struct TOwner : QObject {
    using QObject::QObject;
    TLatestRequestWorker worker;
  };
  static TOwner* const owner = new TOwner(QCoreApplication::instance());
  return owner->worker;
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

TPicturePreview::~TPicturePreview() { DecodingThread().DropAll(); }

QSize TPicturePreview::sizeHint() const {
  const int side = std::clamp(screen()->availableGeometry().width() / 5, minimumWidth(), 220);
  return {side, side};
}

void TPicturePreview::ShowFile(const QByteArray& localPath) {
  if (localPath == file_) return;
  file_ = localPath;
  decoding_ = true;
  // The previous picture would stand for the wrong file until this one is decoded.
  picture_ = QImage();
  update();
  // The pane outlives every hand-over: its end drops the requests, and no
  // result is handed over once a drop has returned.
  DecodingThread().Request([this, localPath](const TLatestRequestWorker::TTicket& ticket) {
    const QImage picture = DecodePreview(localPath, kDecodeBound, [&ticket] { return ticket.Abandoned(); });
    ticket.HandOver([&] {
      QMetaObject::invokeMethod(
          this, [this, request = ticket.Number(), picture] { Show(request, picture); }, Qt::QueuedConnection);
    });
  });
}

void TPicturePreview::Clear() {
  DecodingThread().DropAll();
  file_.clear();
  decoding_ = false;
  picture_ = QImage();
  update();
  emit Shown();
}

void TPicturePreview::Show(uint64_t request, const QImage& picture) {
  if (!DecodingThread().IsLatest(request)) return;  // the highlight has moved on
  decoding_ = false;
  picture_ = picture;
  update();
  emit Shown();
}

QRect TPicturePreview::PictureArea() const {
  constexpr int margin = windowlogic::kPreviewMargin;
  const QRect pane = contentsRect().adjusted(margin, margin, -margin, -margin);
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
