// SPDX-License-Identifier: MIT
// JPEG files for the preview's tests, made by the test: pictures of known
// colours encoded by Qt's JPEG writer. (Their EXIF blocks are testsupport's
// exif_bytes.h.)
#pragma once

#include <QImage>
#include <QSize>

#include <string>

// The bytes of a JPEG file of `image`, as the shared EXIF writers take them.
std::string JpegBytes(const QImage& image, int quality = 95);

// A picture of four quarters, red, green, blue and yellow from the top left in
// reading order, so that every turn and mirroring shows.
QImage Quarters(QSize size);
