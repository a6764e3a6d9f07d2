// SPDX-License-Identifier: MIT
// Giving an open file a name: renaming it, linking it under another name,
// marking it to be deleted (Windows).
#pragma once

#include <windows.h>

#include <string>

#include "platform/result.h"

namespace pdfassembly {

// Marks the open file to be deleted when its last handle closes, or clears
// the mark (not the one FILE_FLAG_DELETE_ON_CLOSE sets).
[[nodiscard]] platform::TResult<void> MarkForDeletion(HANDLE file, bool mark);

// Renames the open file to target (\\?\ form), replacing a file there when
// replace is set: with POSIX semantics where the volume offers them (a reader
// of the old file that shares deletion keeps reading it), else the classic
// replace. Fails with the Win32 error code (ERROR_ALREADY_EXISTS when a file
// stands there and replace is not set).
[[nodiscard]] platform::TResult<void> RenameOver(HANDLE file, const std::wstring& target, bool replace);

// Gives the open file the further name target (\\?\ form), a hard link on the
// same volume, replacing a file there when replace is set, with POSIX
// semantics where the volume offers them. The file keeps the name it was
// opened by. Fails as RenameOver does.
[[nodiscard]] platform::TResult<void> LinkOver(HANDLE file, const std::wstring& target, bool replace);

// Whether the folder's volume can give a file a second name (NTFS; others as
// the volume says).
bool VolumeLinksFiles(const std::wstring& folder);

}  // namespace pdfassembly
