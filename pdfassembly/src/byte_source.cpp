// SPDX-License-Identifier: MIT
// Bytes read at any position: the search for the end of zeros, and bytes in memory.
#include "pdfassembly/byte_source.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace pdfassembly {
namespace {

// A source without a way of its own to pass zeros looks through them in
// pieces this big.
constexpr size_t kZeroPieceSize = 64 * 1024;

}  // namespace

uint64_t TByteSource::EndOfZeros(uint64_t position) const {
  const uint64_t size = Size();
  std::unique_ptr<uint8_t[]> piece(new uint8_t[kZeroPieceSize]);
  while (position < size) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kZeroPieceSize, size - position));
    if (!ReadAt(position, piece.get(), count)) return position;
    const uint8_t* found = std::find_if(piece.get(), piece.get() + count, [](uint8_t b) { return b != 0; });
    if (found != piece.get() + count) return position + static_cast<uint64_t>(found - piece.get());
    position += count;
  }
  return size;
}

bool TMemoryBytes::ReadAt(uint64_t position, void* out, size_t count) const {
  if (position > size_ || count > size_ - position) return false;
  std::memcpy(out, data_ + position, count);
  return true;
}

uint64_t TMemoryBytes::EndOfZeros(uint64_t position) const {
  if (position >= size_) return size_;
  return static_cast<uint64_t>(std::find_if(data_ + position, data_ + size_, [](uint8_t b) { return b != 0; }) - data_);
}

}  // namespace pdfassembly
