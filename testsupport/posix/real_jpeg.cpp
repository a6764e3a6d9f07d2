// SPDX-License-Identifier: MIT
// JPEG files made by cjpeg.
#include "testsupport/posix/real_jpeg.h"

#include <algorithm>
#include <stdexcept>

#include "testsupport/files.h"
#include "testsupport/posix/shell.h"

namespace testsupport {

std::string MakeRealJpeg(const TTempDir& dir, const std::string& name, int width, int height,
                         const std::string& options) {
  // A colourful gradient so the encoder has real work and every pixel differs.
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ppm += static_cast<char>(x * 255 / std::max(1, width - 1));
      ppm += static_cast<char>(y * 255 / std::max(1, height - 1));
      ppm += static_cast<char>((x + y) % 256);
    }
  }
  std::string source = dir / (name + ".ppm");
  std::string jpeg = dir / name;
  WriteFile(source, ppm);
  TCommandResult made = RunCommand("cjpeg -quality 85 " + options + " -outfile " + Quoted(jpeg) + " " + Quoted(source));
  if (made.ExitCode != 0) throw std::runtime_error("cjpeg failed: " + made.Output);
  fs::remove(source);
  return jpeg;
}

}  // namespace testsupport
