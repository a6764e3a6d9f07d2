// SPDX-License-Identifier: MIT
// File facts on POSIX systems: stat, which follows links, gives the device
// and inode numbers, the kind of file and the modification time.
#include "file_facts.h"

#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <cstring>

namespace cli {

std::optional<TFileFacts> ReadFileFacts(const std::string& path, std::string& reason) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  TFileFacts facts;
  facts.Identity.Parts = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), 0};
  facts.IsFolder = S_ISDIR(st.st_mode);
  struct tm local {};
  if (localtime_r(&st.st_mtime, &local) != nullptr) {
    facts.Modified =
        TLocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }
  return facts;
}

}  // namespace cli
