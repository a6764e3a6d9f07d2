// SPDX-License-Identifier: MIT
// Closing a HANDLE held as the shared handle type.
#include "platform/owned_file.h"

#include "platform/win32/handles.h"

namespace platform {

bool TFileCloser::Close(TValue file) { return CloseHandle(win32::NativeHandle(file)) != 0; }

}  // namespace platform
