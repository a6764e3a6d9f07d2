// SPDX-License-Identifier: MIT
// What the system tells about the file a path names: which file it is,
// whether it is a folder, and when it was last changed.
#pragma once

#include <optional>
#include <string>

#include "platform/file_identity.h"
#include "platform/result.h"

namespace platform {

// A moment as the clock on the wall shows it where the program runs.
struct TLocalTime {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

struct TPathFacts {
  TFileSnapshot Snapshot;
  bool IsFolder = false;
  // The last modification, in local time; empty when the system cannot say it.
  std::optional<TLocalTime> Modified;
};

// The facts of the file path names, links followed to what they lead to,
// with as much of its identity as asked. Nothing is opened that could block
// or act on a device.
[[nodiscard]] TResult<TPathFacts> ReadPathFacts(const std::string& path, TIdentityAsked asked = TIdentityAsked::Exact);

}  // namespace platform
