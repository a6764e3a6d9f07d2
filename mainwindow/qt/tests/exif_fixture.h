// SPDX-License-Identifier: MIT
// JPEG files with EXIF blocks written byte by byte, for the preview's tests.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cstdint>
#include <optional>

// The bytes of a JPEG file of `image`.
QByteArray JpegBytes(const QImage& image, int quality = 95);

// What an EXIF block says.
struct TExifBlock {
  bool bigEndian = false;
  std::optional<uint16_t> orientation = {};      // in IFD0, type SHORT, count 1
  std::optional<uint16_t> ifd1Orientation = {};  // in IFD1 only
  QByteArray thumbnail = {};                     // a JPEG stream IFD1 points at
};

// The data of an APP1 segment holding `block`: "Exif\0\0" and a TIFF structure.
QByteArray ExifSegmentData(const TExifBlock& block);

// `jpeg` with an APP1 segment of `data` put right after its start-of-image marker.
QByteArray WithApp1(const QByteArray& jpeg, const QByteArray& data);

// A picture of four quarters, red, green, blue and yellow from the top left in
// reading order, so that every turn and mirroring shows.
QImage Quarters(QSize size);
