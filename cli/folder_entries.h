// SPDX-License-Identifier: MIT
// A folder's entries as the system lists them, and paths inside a folder as
// the system writes them. Each platform backend's folder (posix/, win32/) answers.
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace cli {

struct TFolderEntry {
  std::string Name;  // UTF-8 on Windows; the name's bytes on POSIX systems
  // A folder, or a link that leads to one.
  bool IsFolder = false;
  // Hidden as the system's file managers hide it: a name beginning with a
  // dot, and on Windows also the hidden or system attribute.
  bool IsHidden = false;
};

// The folder's entries, but "." and "..", in the order the system gives them;
// fails, in the system's words, when the folder cannot be read to its end.
[[nodiscard]] platform::TResult<std::vector<TFolderEntry>> ReadFolderEntries(const std::string& folder);

// The path of the entry name inside folder.
std::string PathInFolder(const std::string& folder, const std::string& name);

}  // namespace cli
