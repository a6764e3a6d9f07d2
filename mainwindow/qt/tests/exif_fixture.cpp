// SPDX-License-Identifier: MIT
#include "exif_fixture.h"

#include <QBuffer>
#include <QPainter>

namespace {

// Writes TIFF numbers in the block's byte order.
class TTiffWriter {
 public:
  explicit TTiffWriter(bool bigEndian) : bigEndian_(bigEndian) {}
  void Word(uint32_t v) { Number(v, 2); }
  void Long(uint32_t v) { Number(v, 4); }
  // One IFD entry whose value fits in its four value bytes.
  void Entry(uint16_t tag, uint16_t type, uint32_t value) {
    Word(tag);
    Word(type);
    Long(1);
    // A SHORT fills the first two value bytes in either byte order, with padding after it. Written
    // as a Long, it would land in the last two bytes of a big-endian block.
    if (type == 3) {
      Word(value);
      Word(0);
    } else {
      Long(value);
    }
  }
  QByteArray bytes;

 private:
  void Number(uint32_t v, int size) {
    for (int i = 0; i < size; ++i) {
      // For the two-byte 0x0112, big-endian shifts by 8 and then 0, giving 01 12; little-endian
      // shifts by 0 and then 8, giving 12 01.
      const int shift = 8 * (bigEndian_ ? size - 1 - i : i);
      bytes.append(char((v >> shift) & 0xFF));
    }
  }
  bool bigEndian_;
};

}  // namespace

QByteArray JpegBytes(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

QByteArray ExifSegmentData(const TExifBlock& block) {
  TTiffWriter w(block.bigEndian);
  // The explicit length keeps the zero byte, at which a plain string would end.
  w.bytes.append(block.bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
  w.Long(8);  // IFD0 right after the header
  const int ifd0Entries = block.orientation ? 1 : 0;
  const bool hasIfd1 = block.ifd1Orientation || !block.thumbnail.isEmpty();
  const int ifd1Entries = (block.ifd1Orientation ? 1 : 0) + (block.thumbnail.isEmpty() ? 0 : 2);
  // Offsets count from the TIFF header, without the Exif prefix put in front at the end. A
  // directory takes 2 + 12 * entries + 4 bytes: with one entry in IFD0, IFD1 starts at 26, and
  // with three entries there the thumbnail starts at 68.
  const uint32_t ifd1At = 8 + 2 + 12 * ifd0Entries + 4;
  const uint32_t thumbnailAt = ifd1At + 2 + 12 * ifd1Entries + 4;

  w.Word(ifd0Entries);
  if (block.orientation) w.Entry(0x0112, 3, *block.orientation);
  // A next-directory offset of zero ends the chain.
  w.Long(hasIfd1 ? ifd1At : 0);
  if (hasIfd1) {
    w.Word(ifd1Entries);
    if (block.ifd1Orientation) w.Entry(0x0112, 3, *block.ifd1Orientation);
    if (!block.thumbnail.isEmpty()) {
      w.Entry(0x0201, 4, thumbnailAt);
      w.Entry(0x0202, 4, uint32_t(block.thumbnail.size()));
    }
    w.Long(0);
    w.bytes.append(block.thumbnail);
  }
  return QByteArray("Exif\0\0", 6) + w.bytes;
}

QByteArray WithApp1(const QByteArray& jpeg, const QByteArray& data) {
  // The segment length counts its own two bytes but not the marker. It has 16 bits, so `data` may
  // hold at most 65533 bytes.
  const int length = int(data.size()) + 2;
  QByteArray segment("\xFF\xE1", 2);
  segment.append(char(length >> 8)).append(char(length & 0xFF)).append(data);
  return jpeg.left(2) + segment + jpeg.mid(2);
}

QImage Quarters(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  const int w = size.width() / 2;
  const int h = size.height() / 2;
  painter.fillRect(0, 0, w, h, Qt::red);
  // The right and lower quarters take the odd pixel: a width of 5 splits into 2 and 3.
  painter.fillRect(w, 0, size.width() - w, h, Qt::green);
  painter.fillRect(0, h, w, size.height() - h, Qt::blue);
  painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
  return image;
}
