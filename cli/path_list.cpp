// SPDX-License-Identifier: MIT
// Reading a list of image paths from a file or from standard input.
#include "path_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace cli {
namespace {

// Owns a descriptor it opened; standard input is borrowed and left open.
class TListFile {
 public:
  explicit TListFile(const std::string& name)
      : fd_(name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)),
        owned_(name != "-") {}
  ~TListFile() {
    if (owned_ && fd_ >= 0) close(fd_);
  }
  TListFile(const TListFile&) = delete;
  TListFile& operator=(const TListFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// Reads fd to its end into bytes; false with errno set on a failure.
bool ReadAll(int fd, std::string& bytes) {
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.append(chunk.data(), static_cast<size_t>(n));
  }
}

// How a list is named in messages: its path, or "standard input".
std::string ListDisplayName(const std::string& listName) {
  return listName == "-" ? "standard input" : listName;
}

}  // namespace

std::vector<std::string> SplitPathList(std::string_view bytes, char separator) {
  std::vector<std::string> paths;
  while (!bytes.empty()) {
    const size_t end = bytes.find(separator);
    const std::string_view entry = bytes.substr(0, end);
    if (!entry.empty()) paths.emplace_back(entry);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return paths;
}

bool ReadPathList(const std::string& listName, bool nullSeparated,
                  std::vector<std::string>& paths, std::string& error) {
  const std::string shown = ListDisplayName(listName);
  TListFile list(listName);
  std::string bytes;
  if (list.Fd() < 0 || !ReadAll(list.Fd(), bytes)) {
    error = shown + ": " + std::strerror(errno);
    return false;
  }
  // A photo named where its list belongs ("--files-from photo.jpg"): its
  // bytes are no names, whichever separator is asked for. Every JPEG file
  // begins with a start-of-image marker and the next marker's first byte.
  if (bytes.starts_with("\xFF\xD8\xFF")) {
    error = shown + ": is a JPEG file, not a list of names";
    return false;
  }
  // A NUL byte would silently cut the path short when the file is opened.
  if (!nullSeparated && bytes.find('\0') != std::string::npos) {
    error = shown + ": holds NUL bytes; with -0 it is read as a NUL-separated list";
    return false;
  }
  std::vector<std::string> listed = SplitPathList(bytes, nullSeparated ? '\0' : '\n');
  paths.insert(paths.end(), std::make_move_iterator(listed.begin()),
               std::make_move_iterator(listed.end()));
  return true;
}

}  // namespace cli
