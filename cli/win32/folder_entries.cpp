// SPDX-License-Identifier: MIT
// Listing a folder on Windows: FindFirstFileExW and FindNextFileW, in UTF-16,
// so that every name comes through whatever the code page.
#include "folder_entries.h"

#include <windows.h>

#include <string_view>

#include "file_facts.h"
#include "system_files.h"
#include "system_reason.h"
#include "utf16.h"

namespace cli {
namespace {

// Owns a search FindFirstFileExW began.
class TFolderSearch {
 public:
  explicit TFolderSearch(HANDLE search) : search_(search) {}
  ~TFolderSearch() {
    if (IsOpen()) FindClose(search_);
  }
  TFolderSearch(const TFolderSearch&) = delete;
  TFolderSearch& operator=(const TFolderSearch&) = delete;
  bool IsOpen() const { return search_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return search_; }

 private:
  HANDLE search_;
};

// The entry found in folder. A link or junction says only what it is itself:
// whether it leads to a folder is asked of its target, and one that leads
// nowhere is no folder.
TFolderEntry EntryOf(const std::string& folder, const WIN32_FIND_DATAW& found) {
  TFolderEntry entry;
  entry.Name = Utf8(found.cFileName);
  const DWORD attributes = found.dwFileAttributes;
  entry.IsFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    std::string reason;
    const std::optional<TFileFacts> target = ReadFileFacts(PathInFolder(folder, entry.Name), reason);
    entry.IsFolder = target && target->IsFolder;
  }
  // Explorer hides both kinds unless asked; dot names as on the other systems.
  entry.IsHidden = entry.Name.starts_with('.') || (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  return entry;
}

}  // namespace

bool ReadFolderEntries(const std::string& folder, std::vector<TFolderEntry>& entries, std::string& reason) {
  std::wstring pattern = SystemPath(folder);
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const TFolderSearch search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                              FIND_FIRST_EX_LARGE_FETCH));
  if (!search.IsOpen()) {
    const DWORD error = GetLastError();
    // A drive's root has no "." and "..": when empty, nothing matches.
    if (error == ERROR_FILE_NOT_FOUND) return true;
    reason = SystemReason(error);
    return false;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back(EntryOf(folder, found));
  } while (FindNextFileW(search.Get(), &found));
  const DWORD error = GetLastError();
  if (error == ERROR_NO_MORE_FILES) return true;
  reason = SystemReason(error);
  return false;
}

// Joined with the separator the folder is written with: a backslash, unless
// the folder is written with slashes only (as a POSIX-style shell writes it).
std::string PathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.ends_with('\\') || folder.ends_with('/') || folder.ends_with(':')) {
    return folder + name;
  }
  const bool slashes = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos;
  return folder + (slashes ? "/" : "\\") + name;
}

}  // namespace cli
