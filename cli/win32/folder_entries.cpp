// SPDX-License-Identifier: MIT
// Listing a folder on Windows: FindFirstFileExW and FindNextFileW, in UTF-16,
// so that every name comes through whatever the code page.
#include "folder_entries.h"

#include <windows.h>

#include <string_view>

#include "platform/path_facts.h"
#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"
#include "platform/win32/utf16.h"

namespace cli {
namespace {

// The entry found in folder. A link or junction says only what it is itself:
// whether it leads to a folder is asked of its target, and one that leads
// nowhere is no folder. A name UTF-8 cannot hold (a lone surrogate) stays
// recognisably invalid, as an argument does.
TFolderEntry EntryOf(const std::string& folder, const WIN32_FIND_DATAW& found) {
  TFolderEntry entry;
  entry.Name = platform::win32::Utf8KeepingLoneSurrogates(found.cFileName);
  const DWORD attributes = found.dwFileAttributes;
  entry.IsFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    const platform::TResult<platform::TPathFacts> target =
        platform::ReadPathFacts(PathInFolder(folder, entry.Name), platform::TIdentityAsked::IndexOnly);
    entry.IsFolder = target && target->IsFolder;
  }
  // Explorer hides both kinds unless asked; dot names as on the other systems.
  entry.IsHidden = entry.Name.starts_with('.') || (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
  return entry;
}

}  // namespace

platform::TResult<std::vector<TFolderEntry>> ReadFolderEntries(const std::string& folder) {
  const platform::TResult<platform::win32::TLongPath> where = platform::win32::LongPath(folder);
  if (!where) return where.Failure();
  std::wstring pattern = where->Path;
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const platform::win32::TOwnedFindHandle search(FindFirstFileExW(
      pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  std::vector<TFolderEntry> entries;
  if (!search.IsOpen()) {
    // A drive's root has no "." and "..": when empty, nothing matches.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    return platform::LastSystemFailure();
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") entries.push_back(EntryOf(folder, found));
  } while (FindNextFileW(search.Get(), &found));
  if (GetLastError() == ERROR_NO_MORE_FILES) return entries;
  return platform::LastSystemFailure();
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
