#include "preview_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include "exif_thumbnail.h"
#include "pdfassembly/jpeg_probe.h"

namespace {

// An EXIF block lives in an APP1 segment of at most 64 KiB near the file's start.
constexpr qint64 kHeadBytes = 128 * 1024;

// Opens only regular files: a folder, a device or a pipe is never read.
int OpenRegularFile(const QByteArray& localPath) {
  struct stat st {};
  if (localPath.isEmpty() || stat(localPath.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int fd = open(localPath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool StartsAsJpeg(const QByteArray& head) {
  return head.size() >= 3 && uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xD8 && uint8_t(head[2]) == 0xFF;
}

// Decodes with the JPEG decoder only, never turned by the decoder itself: the
// orientation is applied as the document's page applies it.
QImage DecodeJpeg(QIODevice* device, QSize bound) {
  QImageReader reader(device, "jpeg");
  reader.setAutoDetectImageFormat(false);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (size.isValid()) reader.setScaledSize(FitInside(size, bound));
  return reader.read();
}

// Reads what `source` holds until `abandoned` answers true, then reports the
// end of the data: the JPEG decoder ends its work at once with what it has,
// rather than decoding the rest of a large photo nobody will see.
class TAbandonableReader : public QIODevice {
 public:
  TAbandonableReader(QIODevice* source, const std::function<bool()>& abandoned)
      : source_(source), abandoned_(abandoned) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (abandoned_()) return 0;
    return source_->read(data, maxSize);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QIODevice* source_;
  const std::function<bool()>& abandoned_;
};

bool SameProportions(QSize a, QSize b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const double ratioA = double(a.width()) / a.height();
  const double ratioB = double(b.width()) / b.height();
  return std::abs(ratioA - ratioB) <= 0.02 * ratioA;
}

}  // namespace

QSize FitInside(QSize pictureSize, QSize box) {
  if (pictureSize.isEmpty() || box.isEmpty()) return {0, 0};
  if (pictureSize.width() <= box.width() && pictureSize.height() <= box.height()) return pictureSize;
  return pictureSize.scaled(box, Qt::KeepAspectRatio);
}

QImage Oriented(const QImage& stored, int32_t orientation) {
  const bool mirrored = orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
  int clockwise = 0;
  switch (orientation) {
    case 3: case 4: clockwise = 180; break;
    case 6: case 7: clockwise = 90; break;
    case 5: case 8: clockwise = 270; break;
    default: break;
  }
  QImage image = mirrored ? stored.mirrored(true, false) : stored;
  if (clockwise != 0) image = image.transformed(QTransform().rotate(clockwise));
  return image;
}

QImage DecodePreview(const QByteArray& localPath, QSize bound, const std::function<bool()>& abandoned) {
  const int fd = OpenRegularFile(localPath);
  if (fd < 0) return {};
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    close(fd);
    return {};
  }
  const QByteArray head = file.peek(kHeadBytes);
  if (!StartsAsJpeg(head) || abandoned()) return {};
  const int32_t orientation = pdfassembly::ReadJpegOrientation(localPath.toStdString());

  QByteArray thumbnailBytes = ExifThumbnail(head);
  if (!thumbnailBytes.isEmpty()) {
    // The picture's own size is read only to judge the thumbnail by.
    QSize fullSize;
    {
      QImageReader sizeReader(&file, "jpeg");
      sizeReader.setAutoDetectImageFormat(false);
      fullSize = sizeReader.size();
    }
    if (!file.seek(0)) return {};
    QBuffer buffer(&thumbnailBytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage thumbnail = DecodeJpeg(&buffer, bound);
    if (!thumbnail.isNull() && SameProportions(thumbnail.size(), fullSize)) return Oriented(thumbnail, orientation);
  }
  if (abandoned()) return {};
  TAbandonableReader reader(&file, abandoned);
  const QImage picture = DecodeJpeg(&reader, bound);
  if (abandoned()) return {};  // cut short: only part of the picture
  return Oriented(picture, orientation);
}
