// SPDX-License-Identifier: MIT
// The ICC colour profile a photo carries in its APP2 segments.
#include "icc_chunks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace pdfassembly {
namespace {

// Gathers the pieces of a colour profile from a photo's segments and decides whether together they
// form one that can be embedded. Add is called per segment and keeps only where each chunk lies;
// Profile, called after the last Add, puts the chunks in order, has CheckProfile judge the header
// and tag table, then hashes the content. The profile is never joined in memory: ReadProfileBytes
// translates a position in it to places in the source, so that same source must be passed
// throughout.
constexpr char kSignature[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'};
constexpr uint64_t kChunkHeaderSize = sizeof kSignature + 2;  // the signature, sequence, count
constexpr size_t kMostChunks = 255;
// Profiles are read for their hash a block of the file's window at a time.
constexpr size_t kHashPieceSize = 4096;
// The header is 128 bytes; the tag count follows, then the tags, each a
// signature, an offset and a size.
constexpr uint64_t kTagTableStart = 132;
constexpr uint64_t kTagSize = 12;
constexpr const char* kUnreadable = "it could not be read";

// Returned as 64 bits although it fits in 32, so the sums and products CheckProfile makes from it
// cannot wrap.
uint64_t BigEndianLong(const uint8_t* p) {
  return uint64_t{p[0]} << 24 | uint64_t{p[1]} << 16 | uint64_t{p[2]} << 8 | p[3];
}

// FNV-1a over the profile's bytes: equal profiles are then compared byte for
// byte, so the hash only has to tell most unequal ones apart.
class THash {
 public:
  // The state carries over between calls, so how the bytes are cut into pieces does not alter the
  // hash. The multiplication wraps modulo 2^64, as FNV-1a intends.
  void Take(const uint8_t* data, size_t size) {
    for (size_t k = 0; k < size; ++k) value_ = (value_ ^ data[k]) * 0x100000001b3ULL;
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ULL;
};

// A profile refused for reason.
platform::TFailure Refused(std::string reason) {
  return platform::Failure(platform::TFailureKind::Refused, std::move(reason));
}

}  // namespace

void TIccChunkList::Add(const TByteSource& bytes, uint64_t dataStart, uint64_t dataLength) {
  // Also keeps the subtraction below from wrapping. Exactly 14 bytes passes and gives a chunk of
  // length 0.
  if (dataLength < kChunkHeaderSize) return;
  uint8_t header[kChunkHeaderSize];
  if (!bytes.ReadAt(dataStart, header, sizeof header) || std::memcmp(header, kSignature, sizeof kSignature) != 0) {
    return;
  }
  // A chunk states its count in one byte, so 255 is the most a profile can have. The 256th sets a
  // flag, since dropping it silently would let Profile accept the first 255.
  if (chunks_.size() == kMostChunks) {
    tooMany_ = true;
    return;
  }
  chunks_.push_back({header[12], header[13], {dataStart + kChunkHeaderSize, dataLength - kChunkHeaderSize}});
}

platform::TResult<std::optional<TIccProfile>> TIccChunkList::Profile(const TByteSource& bytes, int components) const {
  // No chunks is a success holding nothing, distinct from the failure a refused profile gives.
  if (chunks_.empty()) return std::optional<TIccProfile>();
  const platform::TFailure misnumbered = Refused("its APP2 chunks are not numbered 1 to their count, each once");
  if (tooMany_) return misnumbered;
  const uint8_t count = chunks_.front().Count;
  if (count == 0 || chunks_.size() != count) return misnumbered;
  // Chunks may stand in the file in any order; a copy is sorted because this method is const.
  std::vector<TNumberedChunk> ordered = chunks_;
  std::sort(ordered.begin(), ordered.end(),
            [](const TNumberedChunk& a, const TNumberedChunk& b) { return a.Sequence < b.Sequence; });
  TIccProfile profile;
  for (size_t k = 0; k < ordered.size(); ++k) {
    // Sorted, the numbers 1 to count each once are exactly 1, 2, ..., count.
    if (ordered[k].Count != count || ordered[k].Sequence != k + 1) return misnumbered;
    profile.Chunks.push_back(ordered[k].Place);
    profile.Size += ordered[k].Place.Length;
  }
  // Checked before hashing, so a profile refused here does not cost a read of all its bytes.
  if (platform::TResult<void> checked = CheckProfile(bytes, profile, components); !checked) return checked.Failure();
  THash hash;
  uint8_t buffer[kHashPieceSize];
  if (!ForEachProfilePiece(bytes, profile, sizeof buffer, buffer, [&](const uint8_t* piece, size_t n) {
        hash.Take(piece, n);
        return true;
      })) {
    return Refused(kUnreadable);
  }
  profile.Hash = hash.Value();
  return std::optional<TIccProfile>(std::move(profile));
}

platform::TResult<void> CheckProfile(const TByteSource& bytes, const TIccProfile& profile, int components) {
  if (profile.Size < kTagTableStart) {
    return Refused("it is " + std::to_string(profile.Size) + " bytes, too short for a profile");
  }
  uint8_t header[kTagTableStart];
  if (!ReadProfileBytes(bytes, profile, 0, header, sizeof header)) return Refused(kUnreadable);
  const std::string_view text(reinterpret_cast<const char*>(header), sizeof header);
  const uint64_t statedSize = BigEndianLong(header);
  if (statedSize != profile.Size) {
    return Refused("its header gives " + std::to_string(statedSize) + " bytes, its chunks hold " +
                   std::to_string(profile.Size));
  }
  if (text.substr(36, 4) != "acsp") return Refused("it lacks the signature 'acsp'");
  if (header[8] != 2 && header[8] != 4) {
    return Refused("version " + std::to_string(header[8]) + " (only 2 and 4 are embedded)");
  }
  const std::string_view deviceClass = text.substr(12, 4);
  if (deviceClass != "scnr" && deviceClass != "mntr" && deviceClass != "prtr" && deviceClass != "spac") {
    return Refused("device class '" + std::string(deviceClass) + "' (only scnr, mntr, prtr and spac are embedded)");
  }
  // Compared with four header bytes, so the blank after RGB counts.
  const std::string_view expected = components == 3 ? "RGB " : components == 4 ? "CMYK" : "";
  if (text.substr(16, 4) != expected) {
    return Refused("colour space '" + std::string(text.substr(16, 4)) + "' for a photo of " +
                   std::to_string(components) + " components");
  }
  const uint64_t tagCount = BigEndianLong(header + 128);
  // For example, 144 bytes have room for one tag (132 + 12); a stated count of 2 needs 156 and is
  // refused.
  if (tagCount * kTagSize + kTagTableStart > profile.Size) {
    return Refused("its tag table of " + std::to_string(tagCount) + " tags does not fit in its " +
                   std::to_string(profile.Size) + " bytes");
  }
  // The table is read some hundreds of tags at a time.
  uint8_t tags[kTagSize * 256];
  for (uint64_t first = 0; first < tagCount;) {
    // 600 tags are read as 256, 256 and 88.
    const size_t many = static_cast<size_t>(std::min<uint64_t>(256, tagCount - first));
    if (!ReadProfileBytes(bytes, profile, kTagTableStart + first * kTagSize, tags, many * kTagSize)) {
      return Refused(kUnreadable);
    }
    for (size_t k = 0; k < many; ++k) {
      const uint8_t* tag = tags + k * kTagSize;
      const uint64_t offset = BigEndianLong(tag + 4), size = BigEndianLong(tag + 8);
      // A tag may end exactly at the profile's end.
      if (offset + size > profile.Size) {
        return Refused("its tag '" + std::string(reinterpret_cast<const char*>(tag), 4) + "' lies outside the profile");
      }
    }
    first += many;
  }
  return {};
}

// Walks the chunks, lowering the position by each length passed. With chunks of 100 and 50 bytes,
// 20 bytes at 90 take 10 from the end of the first and 10 from the start of the second. On false,
// out may already be partly filled.
bool ReadProfileBytes(const TByteSource& bytes, const TIccProfile& profile, uint64_t at, void* out, size_t count) {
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
  // False when the chunks ended before count bytes were found.
  return count == 0;
}

}  // namespace pdfassembly
