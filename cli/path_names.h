// SPDX-License-Identifier: MIT
// How the system parts a path into names, and the name a folder goes by.
// Each platform backend's folder (posix/, win32/) answers.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The characters that part a path's names: the slash, and on Windows the
// backslash too (on POSIX systems a backslash is part of a name).
std::string_view PathSeparators();

// The name the folder path names goes by: its last name ("photos" for
// "photos/"), and where that is "." or ".." ("-r .", "in/..") the name of the
// folder it leads to, as the shell shows it after changing into it: through
// the links the path and the shell's current folder came by, unless those
// lead elsewhere than the path does. The root is "/" (on Windows "C:\").
std::string FolderName(const std::string& path);

}  // namespace cli
