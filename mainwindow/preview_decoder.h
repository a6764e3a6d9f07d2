// SPDX-License-Identifier: MIT
// Decodes a JPEG file into the picture the open dialog's preview shows: upright
// as the document's page shows it, and no larger than needed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

namespace qtwindow {

// The picture of the JPEG file whose name is the bytes `localPath`, turned as
// EXIF orientation `orientation` (1 to 8; anything else leaves it as stored)
// asks, shrunk while decoding to fit inside `bound`. The EXIF thumbnail stands
// in for the picture when the file has one of the same proportions. Null for
// anything but a regular file that starts as a JPEG file does, and when
// `abandoned` answers true; it is asked again as the file is read, and the
// decode stops at once when it answers true. Safe to call on any thread.
QImage DecodePreview(
    const QByteArray& localPath, QSize bound, const std::function<bool()>& abandoned = [] { return false; });

// The size of a picture of `pictureSize` shrunk to fit inside `box` with its
// proportions kept; a picture that fits already keeps its size.
QSize FitInside(QSize pictureSize, QSize box);

// `stored` turned the way EXIF orientation `orientation` asks for: mirrored
// first where the value says so, then rotated clockwise.
QImage Oriented(const QImage& stored, int32_t orientation);

}  // namespace qtwindow
