// SPDX-License-Identifier: MIT
// The one place where the preview opens the highlighted file.
#pragma once

#include <QByteArray>

#include <memory>

#include "pdfassembly/jpeg_reader.h"

namespace qtwindow {

// The regular file whose name is the bytes `localPath`, open for reading;
// nothing for anything else (a folder, a device, a pipe), which is never
// opened in a way that could wait. Its reads are read(2) calls on its one
// descriptor.
std::unique_ptr<pdfassembly::TByteSource> OpenPreviewFile(const QByteArray& localPath);

}  // namespace qtwindow
