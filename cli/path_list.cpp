// SPDX-License-Identifier: MIT
// Reading a list of image paths from a file or from standard input.
#include "path_list.h"

#include "list_file.h"

namespace cli {
namespace {

// Byte-order marks: UTF-8's is dropped; a UTF-16 text (PowerShell's ">" writes
// one) is refused rather than read as bytes no name matches.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// How a list is named in messages: its path, or "standard input".
std::string ListDisplayName(const std::string& listName) { return listName == "-" ? "standard input" : listName; }

}  // namespace

std::vector<std::string> SplitPathList(std::string_view bytes, char separator, bool crLfLineEnds) {
  std::vector<std::string> paths;
  while (!bytes.empty()) {
    const size_t end = bytes.find(separator);
    std::string_view entry = bytes.substr(0, end);
    if (crLfLineEnds && entry.ends_with('\r')) entry.remove_suffix(1);
    if (!entry.empty()) paths.emplace_back(entry);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return paths;
}

bool ReadPathList(const std::string& listName, bool nullSeparated, std::vector<std::string>& paths,
                  std::string& error) {
  const std::string shown = ListDisplayName(listName);
  const platform::TResult<std::string> read = ReadListBytes(listName);
  if (!read) {
    error = shown + ": " + read.Failure().Reason;
    return false;
  }
  const std::string& bytes = *read;
  // A photo named where its list belongs ("--files-from photo.jpg"): its
  // bytes are no names, whichever separator is asked for. Every JPEG file
  // begins with a start-of-image marker and the next marker's first byte.
  if (bytes.starts_with("\xFF\xD8\xFF")) {
    error = shown + ": is a JPEG file, not a list of names";
    return false;
  }
  const TListConventions conventions = ListConventions();
  std::string_view text = bytes;
  if (conventions.ByteOrderMark) {
    if (text.starts_with(kUtf16LittleEndianMark) || text.starts_with(kUtf16BigEndianMark)) {
      error = shown + ": is UTF-16 text; lists are read as UTF-8";
      return false;
    }
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  }
  // A NUL byte would silently cut the path short when the file is opened.
  if (!nullSeparated && text.find('\0') != std::string::npos) {
    error = shown + ": holds NUL bytes; with -0 it is read as a NUL-separated list";
    return false;
  }
  std::vector<std::string> listed =
      nullSeparated ? SplitPathList(text, '\0') : SplitPathList(text, '\n', conventions.CrLfLineEnds);
  paths.insert(paths.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
  return true;
}

}  // namespace cli
