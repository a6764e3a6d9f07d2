// SPDX-License-Identifier: MIT
// JPEG files for the preview's tests, made by the test: pictures of known
// colours encoded by Windows Imaging Component, EXIF blocks written byte by byte.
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

// `jpeg` with an EXIF block right after its start-of-image marker giving
// `orientation`, and, when `thumbnail` is not empty, that JPEG stream as the
// EXIF thumbnail.
std::string WithExif(const std::string& jpeg, uint16_t orientation, const std::string& thumbnail = {});

// The colour name nearest to `colour` among the four quarters' and "other".
std::string ColourName(TColour colour);
