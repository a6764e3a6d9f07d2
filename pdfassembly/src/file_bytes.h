// SPDX-License-Identifier: MIT
// An open image file as a byte source for the JPEG reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pdfassembly/byte_source.h"
#include "platform/regular_file.h"
#include "platform/result.h"
#include "small_file.h"

namespace pdfassembly {

// A file read at any position through a window: a small file is read whole
// at once, a bigger one a block at a time, the first block at once; a read
// outside the window moves the window there with one read, and a read bigger
// than a block goes straight to its destination. A read past the end fails; a
// read the system fails is noted in Failure().
// The end is the size the file had when it was opened, since exactly that many
// bytes are copied: a file that reads more than its size says (a pseudo-file
// such as /proc/PID/cmdline says 0 bytes) must not pass on bytes never copied.
class TFileBytes final : public TByteSource {
 public:
  // The reader reads a file a block at a time: the first block in one call,
  // where most headers end, and further blocks only where the search leads
  // beyond it (past a camera's metadata and thumbnail, for instance). Measured
  // with the benchmark in bench/ on 3,000 small images, 4 KiB costs 3 % less
  // CPU time than 16 KiB and 8 % less than 64 KiB (less copied for nothing);
  // 1 KiB gains no more.
  static constexpr size_t kBlockSize = 4 * 1024;
  // What the first read takes: a small file (kSmallFileSize) whole, as the
  // check needs, or the first block only, for a reading of the header alone
  // (the resolution or date of photos being sorted, say).
  enum class TFirstRead { SmallFileWhole, FirstBlock };

  explicit TFileBytes(const platform::TRegularFile& file, TFirstRead first = TFirstRead::SmallFileWhole) : file_(file) {
    const bool whole = first == TFirstRead::SmallFileWhole && file.Size() <= kSmallFileSize;
    Fill(0, whole ? static_cast<size_t>(file.Size()) : kBlockSize);
  }
  [[nodiscard]] bool ReadAt(uint64_t position, void* out, size_t count) const override;
  uint64_t Size() const override { return file_.Size(); }
  // Holes of a sparse file are jumped over without reading them; written
  // zeros are read in big pieces.
  uint64_t EndOfZeros(uint64_t position) const override;
  // The last read the system failed, if any.
  const std::optional<platform::TFailure>& Failure() const { return failure_; }

 private:
  // Zeros are looked through in pieces this big: a run of written zeros costs
  // a read per piece instead of one per block.
  static constexpr size_t kZeroScanPieceSize = 256 * 1024;

  bool Holds(uint64_t position, size_t count) const {
    return position >= start_ && position - start_ <= filled_ && count <= filled_ - (position - start_);
  }
  // count, or fewer so as not to reach past the file's size.
  size_t BytesBefore(size_t count, uint64_t position) const;
  // Reads count bytes from position into the window, or fewer at the end.
  void Fill(uint64_t position, size_t count = kBlockSize) const;

  // Notes the failure of a read.
  void Note(const platform::TResult<size_t>& read) const {
    if (!read) failure_ = read.Failure();
  }

  const platform::TRegularFile& file_;
  // Left uninitialised: only the filled_ bytes read from the file are used.
  mutable std::array<uint8_t, kSmallFileSize> block_;
  mutable uint64_t start_ = 0;
  mutable size_t filled_ = 0;
  mutable std::optional<platform::TFailure> failure_;
};

}  // namespace pdfassembly
