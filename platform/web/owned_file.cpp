// SPDX-License-Identifier: MIT
// Closing a handle of the web backend: a picked file or a document's sink.
#include "platform/owned_file.h"

#include "platform/web/web_files.h"

namespace platform {

bool TFileCloser::Close(TValue file) { return WebClose(static_cast<int>(file)) == 0; }

}  // namespace platform
