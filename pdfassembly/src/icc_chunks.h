// SPDX-License-Identifier: MIT
// The ICC colour profile a photo carries in its APP2 segments: each holds
// "ICC_PROFILE\0", a sequence number, the number of chunks, then its share of
// the profile's bytes.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdfassembly/byte_source.h"
#include "pdfassembly/jpeg_header.h"
#include "platform/result.h"

namespace pdfassembly {

// The profile chunks met before the frame header, gathered as the header is
// read.
class TIccChunkList {
 public:
  // Takes note of the APP2 segment whose data (after its length) lies at
  // dataStart; segments of other uses are let be.
  void Add(const TByteSource& bytes, uint64_t dataStart, uint64_t dataLength);
  // The profile the chunks make for a frame of `components` colour
  // components; nothing when no chunk came. Fails (Refused), saying why the
  // chunks make no profile to embed, unless every chunk gives the same count
  // (at least 1), each sequence number 1 to count comes exactly once, and the
  // joined bytes are a structurally valid profile (see CheckProfile).
  [[nodiscard]] platform::TResult<std::optional<TIccProfile>> Profile(const TByteSource& bytes, int components) const;

 private:
  struct TNumberedChunk {
    uint8_t Sequence;
    uint8_t Count;
    TIccChunk Place;
  };
  std::vector<TNumberedChunk> chunks_;
  bool tooMany_ = false;  // more chunks than any valid profile has
};

// Fails (Refused), saying why, when the joined bytes of profile cannot be
// embedded for a frame of `components` colour components: the header's size
// must be the joined size, the signature "acsp", the major version 2 or 4, the
// device class an input, display, output or colour space profile ("scnr",
// "mntr", "prtr", "spac"), the colour space "RGB " for 3 components and "CMYK"
// for 4, and the tag table (count x 12 + 132 bytes) must fit, with every tag's
// data inside the profile. Readers refuse anything else and fall back.
[[nodiscard]] platform::TResult<void> CheckProfile(const TByteSource& bytes, const TIccProfile& profile,
                                                   int components);

// Copies count bytes of the profile from its position `at` (counted from its
// first byte) to out; false when they cannot all be read.
bool ReadProfileBytes(const TByteSource& bytes, const TIccProfile& profile, uint64_t at, void* out, size_t count);

// Calls take(piece, size) for each piece of the profile's bytes in order, the
// pieces at most `pieceSize` bytes; false when a read fails or take answers false.
template <typename Take>
bool ForEachProfilePiece(const TByteSource& bytes, const TIccProfile& profile, size_t pieceSize, uint8_t* buffer,
                         Take&& take) {
  for (const TIccChunk& chunk : profile.Chunks) {
    for (uint64_t done = 0; done < chunk.Length;) {
      const size_t piece = static_cast<size_t>(std::min<uint64_t>(pieceSize, chunk.Length - done));
      if (!bytes.ReadAt(chunk.Offset + done, buffer, piece) || !take(buffer, piece)) return false;
      done += piece;
    }
  }
  return true;
}

}  // namespace pdfassembly
