// SPDX-License-Identifier: MIT
// Follows a JPEG image's data, piece by piece, to its end-of-image marker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pdfassembly {

// Takes the bytes from just past a start-of-scan segment onwards, in order and
// in pieces of any size, and learns where the end-of-image marker ends. The
// entropy-coded data is looked through for 0xFF with memchr; marker segments
// are stepped over by their lengths without looking inside.
class TImageEndWalk {
 public:
  // start: the position of the first byte that Take will be given.
  explicit TImageEndWalk(uint64_t start) : position_(start) {}

  // The next size bytes; true once the end-of-image marker has been taken
  // (the rest of the piece, and any later one, is not looked at).
  bool Take(const uint8_t* data, size_t size);
  // Just past the end-of-image marker; 0 until it has been taken.
  uint64_t End() const { return end_; }

 private:
  enum class TState {
    Coded,       // entropy-coded data, or stray bytes where a marker belongs
    Marker,      // after 0xFF: the marker's own byte, or a fill byte
    LengthHigh,  // the first byte of a segment's length
    LengthLow,   // its second
    Segment,     // inside a segment's body
  };

  // Handles the byte after 0xFF at position; true when it ends the image.
  bool TakeMarker(uint8_t marker, uint64_t position);

  TState state_ = TState::Coded;
  uint64_t position_;  // of the next byte to come
  uint64_t end_ = 0;
  uint64_t remaining_ = 0;  // of the segment's body
  uint16_t length_ = 0;
};

}  // namespace pdfassembly
