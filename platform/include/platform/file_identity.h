// SPDX-License-Identifier: MIT
// Which file a path names, and what it was when it was looked at.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Which file a path names, whatever its spelling: hard and symbolic links to
// one file share it.
struct TFileIdentity {
  // The file's number on its volume, which the system tells with the rest of
  // a look at the file: the inode number on POSIX systems, the 64-bit file
  // index on Windows. One file always has the same; two files have the same
  // only on different volumes, or on a Windows volume (ReFS) whose 64-bit
  // indexes may repeat.
  uint64_t Index = 0;
  // Which file it is beyond doubt: the device and inode numbers on POSIX
  // systems; the volume's serial number and the 128-bit file id on Windows.
  struct TExact {
    uint64_t Volume = 0;
    uint64_t Id = 0;
    uint64_t IdHigh = 0;
    auto operator<=>(const TExact&) const = default;
  };
  // Left out where only the index was asked (TIdentityAsked::IndexOnly),
  // which Windows tells more cheaply: asking for the volume is another
  // question of the system, under Wine a round trip to its mount manager.
  std::optional<TExact> Exact;
  auto operator<=>(const TFileIdentity&) const = default;
};

// How much of a file's identity a look at it asks: the index alone, or the
// exact identity too. POSIX systems tell both at once.
enum class TIdentityAsked { IndexOnly, Exact };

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

// What two looks at files tell of whether they saw one file: Unknown where
// their indexes agree but either lacks its exact identity.
enum class TSameness { Different, Same, Unknown };

// Whether two snapshots are of one file. Different indexes are different
// files. An overlay mount shows one file under two devices, with the same
// inode number, size and modification time; those count as the same file
// too, since writing one may overwrite the other.
[[nodiscard]] TSameness CompareFiles(const TFileSnapshot& a, const TFileSnapshot& b);

// Whether two snapshots may be of one file: Same, and Unknown too, so that
// nothing is taken for another file that might be the same.
[[nodiscard]] bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b);

// Whether both paths name an existing file and it is the same one, by any
// spelling (hard and symbolic links, "./", case where the file system ignores
// it), by the rule above, each exactly identified.
[[nodiscard]] bool SameFile(const std::string& first, const std::string& second);

}  // namespace platform
