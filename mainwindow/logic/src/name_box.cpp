// SPDX-License-Identifier: MIT
// Splitting the text of a file dialog's "File name" box into the names it holds.
#include "windowlogic/name_box.h"

namespace windowlogic {

std::vector<std::wstring> NamesInNameBox(const std::wstring& text, const TNamesAFile& namesAFile) {
  if (text.empty()) return {};
  if (text.find(L'"') == std::wstring::npos || (namesAFile && namesAFile(text))) return {text};
  // Each name runs from an opening quote to the next quote, or to the end.
  std::vector<std::wstring> names;
  for (size_t open = text.find(L'"'); open != std::wstring::npos;) {
    const size_t close = text.find(L'"', open + 1);
    const size_t end = close == std::wstring::npos ? text.size() : close;
    if (end > open + 1) names.push_back(text.substr(open + 1, end - open - 1));
    open = close == std::wstring::npos ? close : text.find(L'"', close + 1);
  }
  return names;
}

}  // namespace windowlogic
