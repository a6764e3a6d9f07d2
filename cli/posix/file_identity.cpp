// File identity on POSIX systems: the device and inode numbers.
#include "file_identity.h"

#include <sys/stat.h>

namespace cli {

bool SameFile(const std::string& first, const std::string& second) {
  struct stat one, other;
  return stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0 &&
         one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace cli
