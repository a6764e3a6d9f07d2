// SPDX-License-Identifier: MIT
// Decodes a JPEG file into the picture the open dialog's preview shows: upright
// as the document's page shows it, and no larger than needed. Qt's JPEG reader
// decodes; windowlogic's DecodePreview decides what.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "windowlogic/preview_decode.h"

namespace qtwindow {

// The picture of the JPEG file whose name is the bytes `localPath`, turned as
// its EXIF orientation asks and shrunk while decoding to fit inside `bound`;
// the EXIF thumbnail stands in when it has the picture's proportions. Null for
// anything but a regular file that starts as a JPEG file does, and when
// `abandoned` answers true; it is asked again as the file is read, and the
// decode stops at once when it answers true. Safe to call on any thread.
QImage DecodePreview(
    const QByteArray& localPath, QSize bound, const windowlogic::TAbandoned& abandoned = [] { return false; });

// The size of a picture of `pictureSize` shrunk to fit inside `box` with its
// proportions kept; a picture that fits already keeps its size.
QSize FitInside(QSize pictureSize, QSize box);

}  // namespace qtwindow
