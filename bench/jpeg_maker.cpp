// SPDX-License-Identifier: MIT
// Making JPEG inputs for the benchmark: synthetic pictures encoded by cjpeg.
#include "jpeg_maker.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

// Makes test JPEGs by drawing a seeded pixmap in memory, piping it to a cjpeg child and, when
// asked, splicing a block of random bytes into the encoded file. MakeJpeg drives these steps, and
// MakeSparseJpeg stretches a picture it made. Pixels and block both draw on TRandom seeded from
// the look, so the same look gives the same input on a later run.
extern char** environ;

namespace bench {
namespace {

// A small fast generator; the pictures need variety, not quality randomness.
class TRandom {
 public:
  // The + 1 gives seed 0 the state 1; an xorshift generator never leaves state 0.
  explicit TRandom(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  uint32_t state_;
};

uint8_t Clamp(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// A binary PPM picture: soft colour gradients and waves, like light over a
// scene, with noise on top standing in for texture and sensor grain.
std::string MakePixmap(const TPictureLook& look) {
  std::string header = "P6\n" + std::to_string(look.Width) + " " + std::to_string(look.Height) + "\n255\n";
  std::string ppm = header;
  ppm.resize(header.size() + static_cast<size_t>(look.Width) * static_cast<size_t>(look.Height) * 3);
  TRandom random(look.Seed);
  const double phase = (random.Next() % 1000) / 100.0;
  const int span = 2 * look.Noise + 1;
  size_t at = header.size();
  for (int y = 0; y < look.Height; ++y) {
    for (int x = 0; x < look.Width; ++x) {
      double wave = 40 * std::sin(x * 0.011 + phase) * std::cos(y * 0.017 - phase);
      int base[3] = {static_cast<int>(90 + 100.0 * x / look.Width + wave),
                     static_cast<int>(70 + 120.0 * y / look.Height - wave), static_cast<int>(140 + wave)};
      for (int c = 0; c < 3; ++c) {
        int noise = span > 1 ? static_cast<int>(random.Next() % static_cast<uint32_t>(span)) - look.Noise : 0;
        ppm[at++] = static_cast<char>(Clamp(base[c] + noise));
      }
    }
  }
  return ppm;
}

// Runs cjpeg with the pixmap on its standard input.
bool Encode(const std::string& cjpeg, const std::string& pixmap, int quality, const std::string& path) {
  int pipeFds[2];
  // Close-on-exec keeps the child from inheriting the write end, which would stop it from ever
  // seeing the end of its input. The copy that dup2 puts on standard input stays open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  std::string q = std::to_string(quality);
  std::vector<std::string> argv = {cjpeg, "-quality", q, "-optimize", "-outfile", path};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  int error = posix_spawn(&pid, cjpeg.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[0]);
  bool written = error == 0;
  for (size_t done = 0; written && done < pixmap.size();) {
    ssize_t n = write(pipeFds[1], pixmap.data() + done, pixmap.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) written = false;
    else done += static_cast<size_t>(n);
  }
  // Closing the write end tells cjpeg that the picture is complete. It has to come before waitpid,
  // or the child would wait for input while the parent waits for the child.
  close(pipeFds[1]);
  if (error != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An APP1 segment as cameras write it: "Exif", a TIFF header, then metadata and
// a thumbnail, here stood in for by random bytes.
std::string CameraBlock(size_t size, uint32_t seed) {
  // The segment's 16-bit length counts its own two bytes, so the body may hold at most 65535 - 2 =
  // 65533.
  size = std::min<size_t>(std::max<size_t>(size, 16), 65533);
  // The explicit 14 is needed because the literal holds zero bytes, at which a plain C string
  // would end.
  std::string body = std::string("Exif\0\0MM\0*\0\0\0\x08", 14);
  TRandom random(seed ^ 0x5eed);
  while (body.size() < size) body.push_back(static_cast<char>(random.Next() & 0xFF));
  size_t length = body.size() + 2;
  // The length goes high byte first: a body of 8192 bytes has length 8194, or 0x2002, written as
  // 20 02.
  return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
}

// Random bytes standing in for a compressed video: any byte value, 0xFF too.
std::string Video(size_t size, uint32_t seed) {
  std::string video(size, '\0');
  TRandom random(seed ^ 0x71de0);
  for (char& byte : video) byte = static_cast<char>(random.Next() & 0xFF);
  return video;
}

}  // namespace

bool MakeJpeg(const std::string& cjpeg, const std::string& path, const TPictureLook& look) {
  std::string encoded = path + ".encoding";
  if (!Encode(cjpeg, MakePixmap(look), look.Quality, encoded)) return false;
  if (look.CameraBlockSize == 0 && look.AppendedSize == 0) return std::rename(encoded.c_str(), path.c_str()) == 0;

  std::ifstream in(encoded, std::ios::binary);
  std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(encoded.c_str());
  if (jpeg.size() < 2) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << jpeg.substr(0, 2);
  if (look.CameraBlockSize != 0) out << CameraBlock(look.CameraBlockSize, look.Seed);
  out << jpeg.substr(2) << Video(look.AppendedSize, look.Seed);
  return static_cast<bool>(out.flush());
}

bool MakeSparseJpeg(const std::string& cjpeg, const std::string& path, uint64_t size) {
  TPictureLook look{.Width = 640, .Height = 480, .Quality = 85, .Noise = 8, .Seed = 77};
  if (!MakeJpeg(cjpeg, path, look)) return false;
  return truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

}  // namespace bench
