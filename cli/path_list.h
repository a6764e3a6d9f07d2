// SPDX-License-Identifier: MIT
// Image paths listed in a file or on standard input (--files-from).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The paths in bytes, separated by separator ('\n' or '\0'), in order. Empty
// entries are skipped: the end of a last line, a blank line, "\0\0". Paths are
// otherwise taken unaltered, spaces and carriage returns included, except that
// with crLfLineEnds one carriage return at the end of an entry belongs to the
// line end.
std::vector<std::string> SplitPathList(std::string_view bytes, char separator, bool crLfLineEnds = false);

// Reads the list named listName ("-" for standard input) and appends its paths,
// following the system's conventions for text (ListConventions).
// False with error set ("LIST: REASON") when the list cannot be read, when it
// is a JPEG file, or when a newline-separated list holds a NUL byte, which no
// path can contain.
bool ReadPathList(const std::string& listName, bool nullSeparated, std::vector<std::string>& paths, std::string& error);

}  // namespace cli
