// SPDX-License-Identifier: MIT
// Names in the order file managers show them: IMG_2 before IMG_10.
#pragma once

#include <string_view>

namespace cli {

// Whether a comes before b: runs of digits compare as numbers, letters without
// regard to case; names equal so (IMG_01 and img_1) fall back to their bytes.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace cli
