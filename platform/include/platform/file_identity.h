// SPDX-License-Identifier: MIT
// Which file a path names, and what it was when it was looked at.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

// Which file a path names, whatever its spelling: hard and symbolic links to
// one file share it. POSIX: the device and inode numbers (IndexHigh 0).
// Windows: the volume's serial number and the 128-bit file id.
struct TFileIdentity {
  uint64_t Volume = 0;
  uint64_t Index = 0;
  uint64_t IndexHigh = 0;
  auto operator<=>(const TFileIdentity&) const = default;
};

// What a file was when it was looked at: which file, how long, and when its
// contents (Modified) or anything about it (Changed) last changed, in the
// system's units (nanoseconds on POSIX systems, 100 ns on Windows). Any
// write to the file, and any swap of the name, shows here.
struct TFileSnapshot {
  TFileIdentity Identity;
  uint64_t Size = 0;
  int64_t Modified = 0;
  int64_t Changed = 0;
  bool operator==(const TFileSnapshot&) const = default;
};

// Whether two snapshots are of one file. An overlay mount shows one file under
// two devices, with the same inode number, size and modification time; those
// count as the same file too, since writing one may overwrite the other.
[[nodiscard]] bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b);

// Whether both paths name an existing file and it is the same one, by any
// spelling (hard and symbolic links, "./", case where the file system ignores
// it), by the rule above.
[[nodiscard]] bool SameFile(const std::string& first, const std::string& second);

}  // namespace platform
