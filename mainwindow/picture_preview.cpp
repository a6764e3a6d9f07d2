#include "picture_preview.h"

#include <QImageReader>
#include <QPainter>

namespace {

// Large photos are decoded straight to about the pane's size: the JPEG decoder
// scales while decoding, which is much quicker than decoding every pixel.
constexpr QSize kDecodeBound(1024, 1024);

}  // namespace

QSize FitInside(QSize pictureSize, QSize box) {
  if (pictureSize.isEmpty() || box.isEmpty()) return {0, 0};
  if (pictureSize.width() <= box.width() && pictureSize.height() <= box.height()) return pictureSize;
  return pictureSize.scaled(box, Qt::KeepAspectRatio);
}

TPicturePreview::TPicturePreview(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setMinimumSize(120, 120);
}

void TPicturePreview::ShowPicture(const QString& path) {
  QImageReader reader(path, "jpeg");
  reader.setAutoDetectImageFormat(false);  // only the JPEG decoder, whatever the name says
  reader.setAutoTransform(true);
  const QSize fullSize = reader.size();
  if (fullSize.isValid()) reader.setScaledSize(FitInside(fullSize, kDecodeBound));
  picture_ = reader.read();
  update();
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
