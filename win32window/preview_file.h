// SPDX-License-Identifier: MIT
// The one place where the preview opens the highlighted file.
#pragma once

#include <memory>
#include <string>

#include "pdfassembly/jpeg_reader.h"

namespace win32window {

// The file at `path` on a disk, open for reading while others go on reading,
// writing and deleting it; nothing for a folder, a device or a pipe.
std::unique_ptr<pdfassembly::TByteSource> OpenPreviewFile(const std::wstring& path);

}  // namespace win32window
