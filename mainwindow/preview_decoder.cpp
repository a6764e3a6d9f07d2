// SPDX-License-Identifier: MIT
#include "preview_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include <algorithm>

#include "pdfassembly/jpeg_reader.h"
#include "windowlogic/preview_geometry.h"

namespace qtwindow {

namespace {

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

// The open file as the JPEG reader's byte source: the preview reads the
// header through the same opening it decodes from.
class TFileSource final : public pdfassembly::TByteSource {
 public:
  explicit TFileSource(QFile& file) : file_(file), size_(uint64_t(std::max<qint64>(file.size(), 0))) {}
  bool ReadAt(uint64_t position, void* out, size_t count) const override {
    if (position > size_ || count > size_ - position || !file_.seek(qint64(position))) return false;
    return file_.read(static_cast<char*>(out), qint64(count)) == qint64(count);
  }
  uint64_t Size() const override { return size_; }

 private:
  QFile& file_;
  uint64_t size_;
};

// The bytes of the EXIF thumbnail the header names; empty when there is none.
QByteArray ThumbnailBytes(QFile& file, const pdfassembly::TProbeOutcome& header) {
  if (!header.Thumbnail || !file.seek(qint64(header.Thumbnail->Offset))) return {};
  QByteArray bytes = file.read(qint64(header.Thumbnail->Length));
  return bytes.size() == qint64(header.Thumbnail->Length) ? bytes : QByteArray();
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

windowlogic::TPixelSize PixelSize(QSize size) { return {size.width(), size.height()}; }

}  // namespace

QSize FitInside(QSize pictureSize, QSize box) {
  const windowlogic::TPixelSize fitted = windowlogic::FitInside(PixelSize(pictureSize), PixelSize(box));
  return {fitted.Width, fitted.Height};
}

QImage Oriented(const QImage& stored, int32_t orientation) {
  const pdfassembly::TPageTurn turn = pdfassembly::PageTurn(orientation);
  QImage image = turn.Mirrored ? stored.mirrored(true, false) : stored;
  if (turn.Rotate != 0) image = image.transformed(QTransform().rotate(turn.Rotate));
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
  if (!StartsAsJpeg(file.peek(3)) || abandoned()) return {};
  // The same reading of the header as the conversion's, so that the preview
  // shows what the page will.
  const pdfassembly::TProbeOutcome header = pdfassembly::ReadJpegHeader(TFileSource(file));
  const int32_t orientation = header.Orientation;

  QByteArray thumbnailBytes = ThumbnailBytes(file, header);
  if (!thumbnailBytes.isEmpty()) {
    // The picture's own size is known only to judge the thumbnail by.
    QSize fullSize;
    if (header.Width && header.Height) {
      fullSize = QSize(*header.Width, *header.Height);
    } else {
      if (!file.seek(0)) return {};
      QImageReader sizeReader(&file, "jpeg");
      sizeReader.setAutoDetectImageFormat(false);
      fullSize = sizeReader.size();
    }
    QBuffer buffer(&thumbnailBytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage thumbnail = DecodeJpeg(&buffer, bound);
    if (!thumbnail.isNull() && windowlogic::ThumbnailStandsIn(PixelSize(thumbnail.size()), PixelSize(fullSize)))
      return Oriented(thumbnail, orientation);
  }
  if (abandoned() || !file.seek(0)) return {};
  TAbandonableReader reader(&file, abandoned);
  const QImage picture = DecodeJpeg(&reader, bound);
  if (abandoned()) return {};  // cut short: only part of the picture
  return Oriented(picture, orientation);
}

}  // namespace qtwindow
