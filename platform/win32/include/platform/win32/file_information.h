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

// The open file's identity (volume serial number and 128-bit file id; the
// 64-bit index where the volume gives no such id), size, times and kind.
[[nodiscard]] TResult<TFileInformation> InformationOf(HANDLE file);

}  // namespace platform::win32
