// SPDX-License-Identifier: MIT
// The ICC colour profile a photo carries in its APP2 segments.
#include "icc_chunks.h"

#include <algorithm>
#include <cstring>

namespace pdfassembly {
namespace {

constexpr char kSignature[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'};
constexpr uint64_t kChunkHeaderSize = sizeof kSignature + 2;  // the signature, sequence, count
constexpr uint64_t kSmallestProfile = 128;                   // the profile header's size
constexpr size_t kMostChunks = 255;
// Profiles are read for their hash a block of the file's window at a time.
constexpr size_t kHashPieceSize = 4096;

// FNV-1a over the profile's bytes: equal profiles are then compared byte for
// byte, so the hash only has to tell most unequal ones apart.
class THash {
 public:
  void Take(const uint8_t* data, size_t size) {
    for (size_t k = 0; k < size; ++k) value_ = (value_ ^ data[k]) * 0x100000001b3ULL;
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace

void TIccChunkList::Add(const TByteSource& bytes, uint64_t dataStart, uint64_t dataLength) {
  if (dataLength < kChunkHeaderSize) return;
  uint8_t header[kChunkHeaderSize];
  if (!bytes.ReadAt(dataStart, header, sizeof header) || std::memcmp(header, kSignature, sizeof kSignature) != 0) {
    return;
  }
  if (chunks_.size() == kMostChunks) {
    tooMany_ = true;
    return;
  }
  chunks_.push_back({header[12], header[13], {dataStart + kChunkHeaderSize, dataLength - kChunkHeaderSize}});
}

std::optional<TIccProfile> TIccChunkList::Profile(const TByteSource& bytes, int components) const {
  if (chunks_.empty() || tooMany_) return std::nullopt;
  const uint8_t count = chunks_.front().Count;
  if (count == 0 || chunks_.size() != count) return std::nullopt;
  std::vector<TNumberedChunk> ordered = chunks_;
  std::sort(ordered.begin(), ordered.end(),
            [](const TNumberedChunk& a, const TNumberedChunk& b) { return a.Sequence < b.Sequence; });
  TIccProfile profile;
  for (size_t k = 0; k < ordered.size(); ++k) {
    // Sorted, the numbers 1 to count each once are exactly 1, 2, ..., count.
    if (ordered[k].Count != count || ordered[k].Sequence != k + 1) return std::nullopt;
    profile.Chunks.push_back(ordered[k].Place);
    profile.Size += ordered[k].Place.Length;
  }
  if (profile.Size < kSmallestProfile) return std::nullopt;
  uint8_t size[4], space[4];
  if (!ReadProfileBytes(bytes, profile, 0, size, 4) || !ReadProfileBytes(bytes, profile, 16, space, 4)) {
    return std::nullopt;
  }
  const uint64_t statedSize = uint64_t{size[0]} << 24 | uint64_t{size[1]} << 16 | uint64_t{size[2]} << 8 | size[3];
  if (statedSize != profile.Size) return std::nullopt;
  const char* expected = components == 3 ? "RGB " : components == 4 ? "CMYK" : nullptr;
  if (expected == nullptr || std::memcmp(space, expected, 4) != 0) return std::nullopt;
  THash hash;
  uint8_t buffer[kHashPieceSize];
  if (!ForEachProfilePiece(bytes, profile, sizeof buffer, buffer, [&](const uint8_t* piece, size_t n) {
        hash.Take(piece, n);
        return true;
      })) {
    return std::nullopt;
  }
  profile.Hash = hash.Value();
  return profile;
}

bool ReadProfileBytes(const TByteSource& bytes, const TIccProfile& profile, uint64_t at, void* out,
                      size_t count) {
  auto* to = static_cast<uint8_t*>(out);
  for (const TIccChunk& chunk : profile.Chunks) {
    if (count == 0) break;
    if (at >= chunk.Length) {
      at -= chunk.Length;
      continue;
    }
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(count, chunk.Length - at));
    if (!bytes.ReadAt(chunk.Offset + at, to, piece)) return false;
    to += piece;
    count -= piece;
    at = 0;
  }
  return count == 0;
}

}  // namespace pdfassembly
