// SPDX-License-Identifier: MIT
// The benchmark's workloads: sets of JPEG files made once and kept for later runs.
#include "workloads.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "jpeg_maker.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Builds the benchmark's input pictures on disk and answers each group as a list of paths with its
// total size, or nothing when a picture cannot be made. Four of the five public functions hand
// PrepareSet a row of names and a count, plus a function from index to look. PrepareSet skips the
// making when the folder holds this stamp, which is written only after the last picture.
// PrepareBigDocument keeps no stamp and judges its two files by their sizes.
constexpr const char* kCompleteStamp = "complete";

std::string NumberedName(const std::string& folder, const char* stem, int index) {
  char name[64];
  std::snprintf(name, sizeof name, "%s-%04d.jpg", stem, index);
  return folder + "/" + name;
}

// Answers 0 when stat fails, which PrepareBigDocument takes to mean that the file is still to be
// made.
uint64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// A set of pictures: made in folder/Name, each file named Stem-NNNN.jpg.
struct TSet {
  std::string Folder;
  const char* Name;
  const char* Stem;
  int Count;
  const char* Description;
};

// Makes the set's pictures (unless a previous run finished making them) and
// answers the workload that lists them.
std::optional<TWorkload> PrepareSet(const TSet& set, const std::string& cjpeg, TPictureLook (*lookOf)(int)) {
  const std::string folder = set.Folder + "/" + set.Name;
  fs::create_directories(folder);
  // Only the stamp's presence is tested, not the pictures, so after changing a look or a count,
  // remove the set's folder to have it made anew.
  const bool complete = fs::exists(folder + "/" + kCompleteStamp);
  TWorkload workload{.Name = set.Name, .Description = set.Description, .Images = {}, .Bytes = 0};
  for (int i = 0; i < set.Count; ++i) {
    std::string path = NumberedName(folder, set.Stem, i);
    if (!complete) {
      if (i % 100 == 0) std::cerr << "  making " << folder << ": " << i << "/" << set.Count << "\r" << std::flush;
      if (!MakeJpeg(cjpeg, path, lookOf(i))) {
        std::cerr << "cannot make " << path << "\n";
        // No stamp is left behind here, so the next run makes the whole set again from index 0.
        return std::nullopt;
      }
    }
    workload.Images.push_back(path);
    workload.Bytes += FileSize(path);
  }
  if (!complete) {
    std::ofstream(folder + "/" + kCompleteStamp) << "made\n";
    std::cerr << "\n";
  }
  return workload;
}

// The block size cycles with the index: 8192 bytes at 0, 20480 at 6, and 8192 again at 7.
TPictureLook PhotoLook(int i) {
  return {.Width = 2400,
          .Height = 1800,
          .Quality = 94,
          .Noise = 44,
          .Seed = static_cast<uint32_t>(i + 1),
          .CameraBlockSize = 8 * 1024 + static_cast<size_t>(i % 7) * 2048};
}

// Seeds start at 100000 here, at 200000 for the tiny set and at 1 for photos, so at the present
// counts these three sets share no seed.
TPictureLook SmallLook(int i) {
  return {.Width = 320, .Height = 240, .Quality = 85, .Noise = 20, .Seed = static_cast<uint32_t>(100000 + i)};
}

TPictureLook TinyLook(int i) {
  return {.Width = 184, .Height = 138, .Quality = 85, .Noise = 20, .Seed = static_cast<uint32_t>(200000 + i)};
}

TPictureLook MotionLook(int i) {
  TPictureLook look = PhotoLook(i);
  look.AppendedSize = 4u << 20;
  return look;
}

}  // namespace

std::optional<TWorkload> PreparePhotos(const std::string& folder, const std::string& cjpeg) {
  return PrepareSet({folder, "photos", "photo", 100, "100 photos of ~3 MB"}, cjpeg, PhotoLook);
}

std::optional<TWorkload> PrepareSmallImages(const std::string& folder, const std::string& cjpeg) {
  return PrepareSet({folder, "small", "small", 3000, "3,000 images of ~20 KB"}, cjpeg, SmallLook);
}

std::optional<TWorkload> PrepareTinyImages(const std::string& folder, const std::string& cjpeg) {
  return PrepareSet({folder, "tiny", "tiny", 3000, "3,000 images of ~7 KB"}, cjpeg, TinyLook);
}

std::optional<TWorkload> PrepareMotionPhotos(const std::string& folder, const std::string& cjpeg) {
  return PrepareSet({folder, "motion", "motion", 20, "20 motion photos of ~3 MB + 4 MiB video"}, cjpeg, MotionLook);
}

std::optional<TWorkload> PrepareBigDocument(const std::string& folder, const std::string& cjpeg) {
  // The ull suffix matters: 2304 * 2^20 is 2415919104, more than a 32-bit int can hold.
  constexpr uint64_t kBigSize = 2304ull << 20;  // 2.25 GiB
  std::string big = folder + "/big/sparse.jpg";
  fs::create_directories(folder + "/big");
  if (FileSize(big) != kBigSize && !MakeSparseJpeg(cjpeg, big, kBigSize)) return std::nullopt;
  std::string photo = folder + "/big/after.jpg";
  if (FileSize(photo) == 0 && !MakeJpeg(cjpeg, photo, PhotoLook(0))) return std::nullopt;
  // The sparse file must come first, to push the photo past the 2 GiB mark.
  TWorkload w{.Name = "big", .Description = "one document past 2 GiB", .Images = {big, photo}, .Bytes = 0};
  for (const std::string& p : w.Images) w.Bytes += FileSize(p);
  return w;
}

}  // namespace bench
