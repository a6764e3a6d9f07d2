// SPDX-License-Identifier: MIT
// JPEG files made by a real encoder (cjpeg).
#pragma once

#include <string>

#include "testsupport/temp_folder.h"

namespace testsupport {

// A real JPEG of the given size made by cjpeg from a generated picture, named
// name in dir; answers its path. options go to cjpeg, e.g. "-progressive" or
// "-grayscale".
std::string MakeRealJpeg(const TTempDir& dir, const std::string& name, int width, int height,
                         const std::string& options = "");

}  // namespace testsupport
