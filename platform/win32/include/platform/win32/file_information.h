// SPDX-License-Identifier: MIT
// What Windows tells about an open file, in the types shared by every system.
#pragma once

#include <windows.h>

#include "platform/file_identity.h"
#include "platform/result.h"

namespace platform::win32 {

struct TFileInformation {
  TFileSnapshot Snapshot;
  bool Folder = false;
  bool ReadOnly = false;
};

// The open file's identity, size, times and kind. The identity's index is
// the 64-bit file index; its exact identity, when asked, is the volume's
// serial number and the 128-bit file id (the 64-bit index where the volume
// gives no such id).
[[nodiscard]] TResult<TFileInformation> InformationOf(HANDLE file, TIdentityAsked asked = TIdentityAsked::Exact);

}  // namespace platform::win32
