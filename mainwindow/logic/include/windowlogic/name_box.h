// SPDX-License-Identifier: MIT
// The names in the text of a file dialog's "File name" box, the same in either
// window.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace windowlogic {

// Says whether a whole text names a file that exists.
using TNamesAFile = std::function<bool(const std::wstring& text)>;

// The names `text` holds, in their order. Several names stand in double
// quotes ("a.jpg" "b.jpg"): what lies between the pairs is passed over, a
// quote left open runs to the end, and empty quotes name nothing. A text
// without quotes is one name as it stands, blanks and all. Where a system's
// names may hold quotes, `namesAFile` (when given) is asked about a text with
// quotes first: a whole text that names a file stands for itself.
std::vector<std::wstring> NamesInNameBox(const std::wstring& text, const TNamesAFile& namesAFile = {});

}  // namespace windowlogic
