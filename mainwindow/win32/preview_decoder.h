// SPDX-License-Identifier: MIT
// Decodes a JPEG file into the picture the open dialog's preview shows: upright
// as the document's page shows it, and no larger than needed. Windows Imaging
// Component decodes; windowlogic's DecodePreview decides what.
#pragma once

#include <string>

#include "windowlogic/preview_decode.h"

namespace win32window {

// The picture the preview pane shows.
using windowlogic::TPreviewPicture;

// The picture of the JPEG file at `path`, turned as its EXIF orientation asks
// and shrunk to fit inside `bound`. The EXIF thumbnail stands in for the
// picture when it has the picture's proportions. Empty for anything but a
// regular file that starts as a JPEG file does and that the decoder reads,
// and when `abandoned` answers true; it is asked between the steps and at
// every read of the file, and the decode stops soon when it answers true.
// Call on a thread where COM is initialised.
TPreviewPicture DecodePreview(
    const std::wstring& path, windowlogic::TPixelSize bound,
    const windowlogic::TAbandoned& abandoned = [] { return false; });

}  // namespace win32window
