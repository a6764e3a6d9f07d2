// SPDX-License-Identifier: MIT
// Decodes a JPEG file into the picture the open dialog's preview shows: upright
// as the document's page shows it, and no larger than needed. Windows Imaging
// Component decodes; the library's JPEG reader says how the page turns it.
#pragma once

#include <functional>
#include <string>

#include "preview_picture.h"

namespace win32window {

// The picture of the JPEG file at `path`, turned as its EXIF orientation asks
// and shrunk to fit inside `bound`. The EXIF thumbnail stands in for the
// picture when it has the picture's proportions. Empty for anything but a
// regular file that starts as a JPEG file does and that the decoder reads,
// for a file larger than the preview reads, and when `abandoned` answers true;
// it is asked between the steps (while the file is read, before and after each
// decode). Call on a thread where COM is initialised.
TPreviewPicture DecodePreview(
    const std::wstring& path, windowlogic::TPixelSize bound,
    const std::function<bool()>& abandoned = [] { return false; });

}  // namespace win32window
