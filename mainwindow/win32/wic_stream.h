// SPDX-License-Identifier: MIT
// A JPEG stream of the preview as the COM stream that Windows Imaging
// Component decodes from: it reads the open file as the decoder asks, never
// the whole file first, and ends once the decode is abandoned.
#pragma once

#include <objidl.h>

#include "platform/win32/handles.h"
#include "windowlogic/preview_decode.h"

namespace win32window {

// A read-only stream over `stream`, which must outlive every use of it: the
// one reference it starts with, held for the caller.
platform::win32::TComPtr<IStream> NewWicStream(const windowlogic::TJpegStream& stream);

}  // namespace win32window
