// SPDX-License-Identifier: MIT
// Decoding the preview's picture with Qt's JPEG reader, streaming from the open file.
#include "preview_decoder.h"

#include <QIODevice>
#include <QImageReader>

#include <cstring>

#include "windowlogic/preview_file.h"

namespace qtwindow {

namespace {

windowlogic::TPixelSize PixelSize(QSize size) { return {size.width(), size.height()}; }

// A JPEG stream as a device for Qt's image reader, read front to back. Once
// the decode is abandoned the stream ends, and the JPEG decoder ends its work
// at once with what it has.
class TStreamDevice final : public QIODevice {
 public:
  explicit TStreamDevice(const windowlogic::TJpegStream& stream) : stream_(stream) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const size_t read = stream_.Read(position_, data, size_t(maxSize));
    position_ += read;
    return qint64(read);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const windowlogic::TJpegStream& stream_;
  uint64_t position_ = 0;
};

// A reader of the JPEG decoder only, never turning the picture itself: the
// orientation is applied as the document's page applies it.
void UseJpegDecoderOnly(QImageReader& reader) {
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
}

windowlogic::TPreviewPicture PictureOf(const QImage& decoded) {
  if (decoded.isNull()) return {};
  // Qt's 0xffRRGGBB, which is the preview picture's layout.
  const QImage image = decoded.convertToFormat(QImage::Format_RGB32);
  windowlogic::TPreviewPicture picture;
  picture.Size = PixelSize(image.size());
  const size_t width = size_t(image.width());
  picture.Pixels.resize(width * size_t(image.height()));
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(picture.Pixels.data() + size_t(y) * width, image.constScanLine(y), width * sizeof(uint32_t));
  return picture;
}

QImage ImageOf(const windowlogic::TPreviewPicture& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.Size.Width, picture.Size.Height, QImage::Format_RGB32);
  const size_t width = size_t(picture.Size.Width);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(image.scanLine(y), picture.Pixels.data() + size_t(y) * width, width * sizeof(uint32_t));
  return image;
}

// Qt's JPEG reader, as the preview uses it.
class TQtJpegDecoder final : public windowlogic::TPreviewDecoder {
 public:
  windowlogic::TPixelSize SizeOf(const windowlogic::TJpegStream& stream) override {
    TStreamDevice device(stream);
    QImageReader reader(&device, "jpeg");
    UseJpegDecoderOnly(reader);
    const QSize size = reader.size();
    return size.isValid() ? PixelSize(size) : windowlogic::TPixelSize{};
  }

  windowlogic::TPreviewPicture Decode(const windowlogic::TJpegStream& stream, windowlogic::TPixelSize bound) override {
    TStreamDevice device(stream);
    QImageReader reader(&device, "jpeg");
    UseJpegDecoderOnly(reader);
    const QSize size = reader.size();
    // The decoder scales by 1/2, 1/4 or 1/8 as it decodes, much quicker than
    // decoding every pixel.
    if (size.isValid()) reader.setScaledSize(FitInside(size, QSize(bound.Width, bound.Height)));
    return PictureOf(reader.read());
  }
};

}  // namespace

QSize FitInside(QSize pictureSize, QSize box) {
  const windowlogic::TPixelSize fitted = windowlogic::FitInside(PixelSize(pictureSize), PixelSize(box));
  return {fitted.Width, fitted.Height};
}

QImage DecodePreview(const QByteArray& localPath, QSize bound, const windowlogic::TAbandoned& abandoned) {
  TQtJpegDecoder decoder;
  return ImageOf(windowlogic::DecodePreview(windowlogic::OpenPreviewFile(localPath.toStdString()), decoder,
                                            PixelSize(bound), abandoned));
}

}  // namespace qtwindow
