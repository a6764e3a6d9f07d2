// SPDX-License-Identifier: MIT
// JPEG files for the preview's tests, made by the test: pictures of known
// colours encoded by Windows Imaging Component. (Their EXIF blocks are
// testsupport's exif_bytes.h.)
#pragma once

#include <cstdint>
#include <string>

// A colour as the preview's pixels hold it: 0x00RRGGBB.
using TColour = uint32_t;
constexpr TColour kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The bytes of a JPEG file of a `width` × `height` picture of four quarters,
// red, green, blue and yellow from the top left in reading order, so that
// every turn and mirroring shows; with `fill`, one colour all over instead.
std::string QuartersJpeg(int width, int height, bool oneColour = false, TColour fill = kRed);

// The colour name nearest to `colour` among the four quarters' and "other".
std::string ColourName(TColour colour);
