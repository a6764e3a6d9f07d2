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

int64_t Nanoseconds(const timespec& time) {
  return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

void Report(TOpenFailure* failure, int error, mode_t type = 0, bool swapped = false) {
  if (failure) *failure = {error, type, swapped};
}

}  // namespace

TFileSnapshot SnapshotOf(const struct stat& st) {
  return {{st.st_dev, st.st_ino}, static_cast<uint64_t>(st.st_size), Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b) {
  if (a.Identity == b.Identity) return true;
  return a.Identity.Inode == b.Identity.Inode && a.Size == b.Size && a.Modified == b.Modified;
}

std::optional<TInputFile> TInputFile::Open(const std::string& path, TOpenFailure* failure) {
  // Look before opening: opening a FIFO would wait for a writer, and opening a
  // device may act on it.
  struct stat before {};
  if (path.empty()) {
    Report(failure, ENOENT);
    return std::nullopt;
  }
  if (stat(path.c_str(), &before) != 0) {
    Report(failure, errno);
    return std::nullopt;
  }
  if (!S_ISREG(before.st_mode)) {
    Report(failure, 0, before.st_mode & S_IFMT);
    return std::nullopt;
  }
  // fstat then confirms we hold the regular file we looked at, should the path
  // have been swapped since.
  const TFileIdentity looked{before.st_dev, before.st_ino};
  return Adopt(open(path.c_str(), kOpenFlags), &looked, failure);
}

// The look before opening guards the first opening of a path, which may name
// anything at all. A path reopened here was a regular file when Open accepted
// it moments ago; it can only have become something else by being swapped,
// and a swap can happen between a look and an open just as well, so the look
// would add a system call and no certainty. O_NONBLOCK and fstat keep the same
// guarantees as in Open: nothing blocks, and only a regular file is read.
std::optional<TInputFile> TInputFile::Reopen(const std::string& path, TOpenFailure* failure) {
  if (path.empty()) {
    Report(failure, ENOENT);
    return std::nullopt;
  }
  return Adopt(open(path.c_str(), kOpenFlags), nullptr, failure);
}

std::optional<TInputFile> TInputFile::Adopt(int fd, const TFileIdentity* expected,
                                            TOpenFailure* failure) {
  if (fd < 0) {
    Report(failure, errno);
    return std::nullopt;
  }
  TInputFile file{TFileDescriptor(fd)};
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    Report(failure, errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    Report(failure, 0, st.st_mode & S_IFMT);
    return std::nullopt;
  }
  file.snapshot_ = SnapshotOf(st);
  if (expected && !(file.snapshot_.Identity == *expected)) {
    // Swapped between the look and the open.
    Report(failure, 0, 0, true);
    return std::nullopt;
  }
  return file;
}

std::optional<TFileSnapshot> TInputFile::SnapshotNow() const {
  struct stat st {};
  if (fstat(fd_.Get(), &st) != 0) return std::nullopt;
  return SnapshotOf(st);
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
