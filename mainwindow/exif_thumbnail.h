// Finds the small JPEG picture that cameras store in a photo's EXIF block.
#pragma once

#include <QByteArray>

// The EXIF thumbnail of the JPEG file whose first bytes are `head`: the JPEG
// stream that IFD1's JPEGInterchangeFormat (0x0201) and its length (0x0202)
// point at, inside the first Exif APP1 segment before the frame header. Empty
// when there is none or any part of the way lies outside `head`.
QByteArray ExifThumbnail(const QByteArray& head);
