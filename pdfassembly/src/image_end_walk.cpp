// SPDX-License-Identifier: MIT
// Follows a JPEG image's data, piece by piece, to its end-of-image marker.
#include "image_end_walk.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "pdfassembly/jpeg_reader.h"

namespace pdfassembly {
namespace {

constexpr uint8_t kStuffedZero = 0x00;
constexpr uint8_t kTem = 0x01;
constexpr uint8_t kFirstRestart = 0xD0;  // RST0
constexpr uint8_t kLastRestart = 0xD7;   // RST7
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;

// The walk reads a source in pieces this big: few reads, and each piece is
// still in the cache when memchr looks through it.
constexpr size_t kWalkPieceSize = 256 * 1024;

}  // namespace

bool TImageEndWalk::TakeMarker(uint8_t marker, uint64_t position) {
  if (marker == 0xFF) return false;  // a fill byte: the marker follows
  if (marker == kEndOfImage) {
    end_ = position + 1;
    return true;
  }
  // A stuffed zero and a restart marker belong to the coded data; markers
  // that stand alone carry no length.
  if (marker == kStuffedZero || (marker >= kFirstRestart && marker <= kLastRestart) || marker == kTem ||
      marker == kStartOfImage) {
    state_ = TState::Coded;
    return false;
  }
  state_ = TState::LengthHigh;
  return false;
}

bool TImageEndWalk::Take(const uint8_t* data, size_t size) {
  if (end_ != 0) return true;
  const uint64_t base = position_;
  position_ += size;
  size_t k = 0;
  while (k < size) {
    switch (state_) {
      case TState::Coded: {
        const void* ff = std::memchr(data + k, 0xFF, size - k);
        if (ff == nullptr) return false;
        k = static_cast<size_t>(static_cast<const uint8_t*>(ff) - data) + 1;
        state_ = TState::Marker;
        break;
      }
      case TState::Marker:
        if (TakeMarker(data[k], base + k)) return true;
        ++k;
        break;
      case TState::LengthHigh:
        length_ = static_cast<uint16_t>(data[k++] << 8);
        state_ = TState::LengthLow;
        break;
      case TState::LengthLow:
        length_ = static_cast<uint16_t>(length_ | data[k++]);
        // A length below two cannot even hold itself: look on for the next
        // marker, as decoders do.
        remaining_ = length_ >= 2 ? length_ - 2u : 0;
        state_ = length_ >= 2 && remaining_ > 0 ? TState::Segment : TState::Coded;
        break;
      case TState::Segment: {
        const size_t skipped = static_cast<size_t>(std::min<uint64_t>(remaining_, size - k));
        k += skipped;
        remaining_ -= skipped;
        // After a scan header comes coded data; after any other segment a
        // marker, which the search for 0xFF finds just as well.
        if (remaining_ == 0) state_ = TState::Coded;
        break;
      }
    }
  }
  return false;
}

uint64_t FindEndOfImage(const TByteSource& bytes, uint64_t start) {
  const uint64_t size = bytes.Size();
  TImageEndWalk walk(start);
  if (start >= size) return 0;
  const size_t pieceSize = static_cast<size_t>(std::min<uint64_t>(kWalkPieceSize, size - start));
  std::unique_ptr<uint8_t[]> piece(new uint8_t[pieceSize]);
  for (uint64_t position = start; position < size;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(pieceSize, size - position));
    if (!bytes.ReadAt(position, piece.get(), count)) return 0;
    if (walk.Take(piece.get(), count)) return walk.End();
    position += count;
  }
  return 0;
}

}  // namespace pdfassembly
