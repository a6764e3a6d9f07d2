// SPDX-License-Identifier: MIT
// What Windows tells about an open file, in the types shared by every system.
#pragma once

#include <optional>

#include "input_file.h"

namespace pdfassembly {

struct TFileInformation {
  TFileSnapshot Snapshot;
  bool Folder = false;
  bool ReadOnly = false;
};

// The open file's identity (volume serial number and 128-bit file id; the
// 64-bit index where the volume gives no such id), size, times and kind.
// Nothing, with the error in GetLastError(), when it cannot be asked.
std::optional<TFileInformation> InformationOf(TFileHandle file);

}  // namespace pdfassembly
