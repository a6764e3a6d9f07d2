// SPDX-License-Identifier: MIT
// The order in which files picked in an open dialog are listed: the order its
// file view shows them, whatever order the dialog hands them over in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace windowlogic {

// The positions in `picked` (file names, without folder) ordered as the file
// view `shown` lists them (the view's entries in its order, as it shows their
// names). A view that hides known extensions shows "photo" for "photo.jpg": a
// name matches an entry equal to it, or else the one entry equal to it without
// its extension. When some name matches no entry, or a shortened one matches
// several, the view cannot tell its place, and the order picked stands for all.
std::vector<size_t> ShownOrder(const std::vector<std::wstring>& picked, const std::vector<std::wstring>& shown);

}  // namespace windowlogic
