// SPDX-License-Identifier: MIT
// An open image file as a byte source for the JPEG reader.
#include "file_bytes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/file_io.h"

namespace pdfassembly {

bool TFileBytes::ReadAt(uint64_t position, void* out, size_t count) const {
  // Most of the reader's reads fall inside the window (which never reaches
  // past the end): answered before anything else is asked.
  if (Holds(position, count)) {
    std::memcpy(out, block_.data() + (position - start_), count);
    return true;
  }
  // Past the end fails, as it does for bytes in memory, and costs no read.
  if (position > Size() || count > Size() - position) return false;
  if (!Holds(position, count) && count > kBlockSize) {
    const platform::TResult<size_t> n = file_.ReadAt(position, out, count);
    Note(n);
    return n && *n == count;
  }
  if (!Holds(position, count)) {
    Fill(position);
    if (!Holds(position, count)) return false;
  }
  std::memcpy(out, block_.data() + (position - start_), count);
  return true;
}

uint64_t TFileBytes::EndOfZeros(uint64_t position) const {
  // Within the block already read, and at its end when the file ends there.
  if (position >= start_ && position - start_ <= filled_) {
    const uint8_t* begin = block_.data() + (position - start_);
    const uint8_t* end = block_.data() + filled_;
    const uint8_t* found = std::find_if(begin, end, [](uint8_t b) { return b != 0; });
    if (found != end || start_ + filled_ >= file_.Size()) return start_ + static_cast<uint64_t>(found - block_.data());
    position = start_ + filled_;
  }
  std::unique_ptr<uint8_t[]> piece(new uint8_t[kZeroScanPieceSize]);
  for (;;) {
    if (position >= file_.Size()) return position;
    const std::optional<uint64_t> data = platform::NextDataAt(file_.Handle(), position);
    if (!data) return std::max(position, file_.Size());  // a hole to the end
    position = *data;
    const size_t count = BytesBefore(kZeroScanPieceSize, position);
    const platform::TResult<size_t> n = file_.ReadAt(position, piece.get(), count);
    Note(n);
    if (!n || *n == 0) return position;
    const uint8_t* begin = piece.get();
    const uint8_t* end = begin + *n;
    const uint8_t* found = std::find_if(begin, end, [](uint8_t b) { return b != 0; });
    if (found != end) return position + static_cast<uint64_t>(found - begin);
    position += *n;
  }
}

size_t TFileBytes::BytesBefore(size_t count, uint64_t position) const {
  if (position >= file_.Size()) return 0;
  return static_cast<size_t>(std::min<uint64_t>(count, file_.Size() - position));
}

void TFileBytes::Fill(uint64_t position, size_t count) const {
  count = BytesBefore(count, position);
  start_ = position;
  filled_ = 0;
  if (count == 0) return;
  const platform::TResult<size_t> n = file_.ReadAt(position, block_.data(), count);
  Note(n);
  filled_ = n.ValueOr(0);
}

}  // namespace pdfassembly
