// SPDX-License-Identifier: MIT
// Image paths listed in a file or on standard input (--files-from).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "list_file.h"
#include "platform/result.h"

namespace cli {

// Cuts a list into its paths as its bytes arrive, a piece at a time, so that
// memory grows with the paths found, never with the list itself. Entries are
// separated by separator ('\n' or '\0'); empty ones are skipped (the end of a
// last line, a blank line, "\0\0"). Paths are otherwise taken unaltered,
// spaces and carriage returns included, except that with the conventions'
// CrLfLineEnds one carriage return at the end of an entry belongs to the line
// end.
class TPathListSplitter {
 public:
  TPathListSplitter(char separator, const TListConventions& conventions);
  // Appends the paths that piece completes. Fails (Refused) with the reason
  // "line N: REASON", or "entry N: REASON" in a NUL-separated list, as soon
  // as the list is seen to be unusable: a NUL byte in a newline-separated
  // list, which no path can hold, or a path longer than the system opens.
  [[nodiscard]] platform::TResult<void> Take(std::string_view piece, std::vector<std::string>& paths);
  // The end of the list: appends its last path, or fails as Take does.
  [[nodiscard]] platform::TResult<void> Finish(std::vector<std::string>& paths);

 private:
  platform::TResult<void> Complete(std::vector<std::string>& paths);
  platform::TFailure TooLong() const;
  platform::TFailure Refusal(std::string_view reason) const;

  char separator_;
  TListConventions conventions_;
  std::string entry_;  // the entry being read
  size_t number_ = 1;  // its number in the list, counting from 1
};

// The paths in bytes, as TPathListSplitter cuts a whole list whose paths may
// be of any length.
std::vector<std::string> SplitPathList(std::string_view bytes, char separator, bool crLfLineEnds = false);

// Reads the list named listName ("-" for standard input) a piece at a time and
// appends its paths, following the system's conventions for text
// (ListConventions). Fails with the reason "LIST: REASON" when the list
// cannot be read, when it is a JPEG file, or as soon as TPathListSplitter
// refuses it.
[[nodiscard]] platform::TResult<void> ReadPathList(const std::string& listName, bool nullSeparated,
                                                   std::vector<std::string>& paths);

}  // namespace cli
