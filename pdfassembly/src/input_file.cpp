// Opening image files for reading: only regular files, never anything that could block.
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pdfassembly {

namespace {

// O_NONBLOCK keeps an open from waiting should the path name a FIFO after all.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

std::optional<TInputFile> TInputFile::Open(const std::string& path) {
  // Look before opening: opening a FIFO would wait for a writer, and opening a
  // device may act on it.
  struct stat before {};
  if (path.empty() || stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
    return std::nullopt;
  }
  // fstat then confirms we hold the regular file we looked at, should the path
  // have been swapped since.
  const TFileIdentity looked{before.st_dev, before.st_ino};
  return Adopt(open(path.c_str(), kOpenFlags), &looked);
}

// The look before opening guards the first opening of a path, which may name
// anything at all. A path reopened here was a regular file when Open accepted
// it moments ago; it can only have become something else by being swapped,
// and a swap can happen between a look and an open just as well, so the look
// would add a system call and no certainty. O_NONBLOCK and fstat keep the same
// guarantees as in Open: nothing blocks, and only a regular file is read.
std::optional<TInputFile> TInputFile::Reopen(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return Adopt(open(path.c_str(), kOpenFlags), nullptr);
}

std::optional<TInputFile> TInputFile::Adopt(int fd, const TFileIdentity* expected) {
  if (fd < 0) return std::nullopt;
  TInputFile file(fd, 0, {});
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  file.identity_ = {st.st_dev, st.st_ino};
  if (expected && !(file.identity_ == *expected)) return std::nullopt;
  file.size_ = static_cast<uint64_t>(st.st_size);
  return file;
}

TInputFile::TInputFile(TInputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), identity_(other.identity_) {}

TInputFile& TInputFile::operator=(TInputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    identity_ = other.identity_;
  }
  return *this;
}

TInputFile::~TInputFile() {
  if (fd_ >= 0) close(fd_);
}

ssize_t ReadFully(int fd, void* buffer, size_t size, uint64_t offset) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    ssize_t n = pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace pdfassembly
