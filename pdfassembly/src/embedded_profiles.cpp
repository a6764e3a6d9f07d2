// SPDX-License-Identifier: MIT
// The colour profiles a document embeds.
#include "embedded_profiles.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "file_bytes.h"
#include "icc_chunks.h"
#include "run_failures.h"

namespace pdfassembly {
namespace {

// Profiles are read a block of the file's window at a time.
constexpr size_t kPieceSize = TFileBytes::kBlockSize;

// The failure of a copy that found the photo changed.
platform::TFailure PhotoChanged(const TPhotoProfile& photo) {
  return platform::Failure(platform::TFailureKind::Changed,
                           "the listed image " + photo.Path + " " + std::string(kChangedAfterCheck));
}

// The photo opened again; fails (Changed) unless it is still the file its
// check saw.
platform::TResult<platform::TRegularFile> ReopenAsChecked(const TPhotoProfile& photo) {
  platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Reopen(photo.Path);
  if (!file || !(file->Snapshot() == photo.Snapshot)) return PhotoChanged(photo);
  return file;
}

// Whether two profiles of the same size hold the same bytes.
bool SameBytes(const TPhotoProfile& a, const TPhotoProfile& b) {
  const platform::TResult<platform::TRegularFile> fileA = ReopenAsChecked(a);
  const platform::TResult<platform::TRegularFile> fileB = ReopenAsChecked(b);
  if (!fileA || !fileB) return false;
  const TFileBytes bytesA(*fileA), bytesB(*fileB);
  uint8_t pieceA[kPieceSize], pieceB[kPieceSize];
  for (uint64_t at = 0; at < a.Profile.Size; at += kPieceSize) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(kPieceSize, a.Profile.Size - at));
    if (!ReadProfileBytes(bytesA, a.Profile, at, pieceA, count) ||
        !ReadProfileBytes(bytesB, b.Profile, at, pieceB, count) || std::memcmp(pieceA, pieceB, count) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<int64_t> FindDistinctProfiles(const std::vector<std::optional<TPhotoProfile>>& photos,
                                          std::vector<TDistinctProfile>& distinct) {
  std::vector<int64_t> use(photos.size(), -1);
  for (size_t i = 0; i < photos.size(); ++i) {
    if (!photos[i]) continue;
    const TPhotoProfile& photo = *photos[i];
    for (size_t k = 0; k < distinct.size() && use[i] < 0; ++k) {
      const TPhotoProfile& known = *photos[distinct[k].FirstUse];
      // The same photo listed twice needs no comparison.
      if (known.Profile.Size == photo.Profile.Size && known.Profile.Hash == photo.Profile.Hash &&
          known.Components == photo.Components && (known.Snapshot == photo.Snapshot || SameBytes(known, photo))) {
        use[i] = static_cast<int64_t>(k);
      }
    }
    if (use[i] < 0) {
      use[i] = static_cast<int64_t>(distinct.size());
      distinct.push_back({i});
    }
  }
  return use;
}

platform::TResult<void> CopyProfile(const TPhotoProfile& photo, TOutputStream& out) {
  const platform::TResult<platform::TRegularFile> file = ReopenAsChecked(photo);
  if (!file) return file.Failure();
  const TFileBytes bytes(*file);
  uint8_t piece[kPieceSize];
  if (!ForEachProfilePiece(bytes, photo.Profile, sizeof piece, piece, [&](const uint8_t* data, size_t n) {
        return out.Write(std::string_view(reinterpret_cast<const char*>(data), n));
      })) {
    // The stream's own failure is told by the stream.
    if (!out.Good()) return {};
    return PhotoChanged(photo);
  }
  return {};
}

}  // namespace pdfassembly
