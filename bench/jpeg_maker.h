// SPDX-License-Identifier: MIT
// Making JPEG inputs for the benchmark: synthetic pictures encoded by cjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// What a made picture looks like.
struct TPictureLook {
  int Width = 0;
  int Height = 0;
  int Quality = 90;            // cjpeg's quality setting
  int Noise = 0;               // amplitude of per-pixel noise, 0 to 127: fine detail, bigger files
  uint32_t Seed = 1;           // different seeds give different pictures
  size_t CameraBlockSize = 0;  // when not 0: an APP1 "Exif" block of about this size after
                               // the start marker, as cameras write (metadata and a thumbnail)
  size_t AppendedSize = 0;     // when not 0: this many bytes after the end-of-image marker,
                               // as phones append a short video to a "motion photo"
};

// Writes a JPEG picture to path; false when cjpeg is missing or fails.
bool MakeJpeg(const std::string& cjpeg, const std::string& path, const TPictureLook& look);

// Writes a valid small JPEG to path and extends the file to size bytes with a
// hole, which costs no disk space; the whole file is still embedded.
bool MakeSparseJpeg(const std::string& cjpeg, const std::string& path, uint64_t size);

}  // namespace bench
