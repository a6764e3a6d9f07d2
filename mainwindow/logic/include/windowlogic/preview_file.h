// SPDX-License-Identifier: MIT
// The one place where the preview opens the highlighted file, in either window.
#pragma once

#include <memory>
#include <string>

#include "pdfassembly/byte_source.h"
#include "platform/result.h"

namespace windowlogic {

// The regular file at path (UTF-8, as the platform layer takes paths), open
// for a look only: another program may go on writing, renaming and deleting
// it while the preview reads it. It reads at any position up to the size it
// had when it was opened, through the library's window on a file (so the
// header's many small reads cost one read of the file). Fails, with the
// platform layer's reason, for a folder, a device, a pipe or a file that
// cannot be opened, none of which is opened in a way that could wait.
[[nodiscard]] platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> OpenPreviewFile(const std::string& path);

}  // namespace windowlogic
