// SPDX-License-Identifier: MIT
// What the command line asks the system about a file named by a path: which
// file it is, whether it is a folder, and when it was last changed. Each
// system answers in a room of its own (posix/, win32/).
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace cli {

// A file as the system tells files apart (device and inode, or volume and
// file id): two paths name one file exactly when their identities are equal.
struct TFileIdentity {
  std::array<std::uint64_t, 3> Parts{};
  auto operator<=>(const TFileIdentity&) const = default;
};

// A moment as the clock on the wall shows it where the program runs.
struct TLocalTime {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

struct TFileFacts {
  TFileIdentity Identity;
  bool IsFolder = false;
  // The last modification, in local time; empty when the system cannot say it.
  std::optional<TLocalTime> Modified;
};

// The facts of the file path names, links followed to what they lead to;
// empty, with reason set in the system's words, when it cannot be asked.
std::optional<TFileFacts> ReadFileFacts(const std::string& path, std::string& reason);

}  // namespace cli
