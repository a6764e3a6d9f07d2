// SPDX-License-Identifier: MIT
// Opening image files for reading on POSIX systems: only regular files, never
// anything that could block.
#include "input_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "stat_snapshot.h"

namespace pdfassembly {

namespace {

// O_NONBLOCK keeps an open from waiting should the path name a FIFO after all.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int64_t Nanoseconds(const timespec& time) { return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

void Report(TOpenFailure* failure, int error, TFileKind kind = TFileKind::Regular, bool swapped = false) {
  if (failure) *failure = {error, kind, swapped};
}

}  // namespace

// Descriptors a run leaves free for everything else: the document, the
// profiles read from photos, a window's own files. An eighth of the limit, and
// at least this many.
constexpr uint64_t kLeastReserve = 32;

TKeptInputs TKeptInputs::ForRun() {
  struct rlimit files {};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0) return TKeptInputs(0);
  const uint64_t limit = files.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<uint64_t>(files.rlim_cur);
  const uint64_t reserve = std::max(kLeastReserve, limit / 8);
  return TKeptInputs(limit > reserve ? limit - reserve : 0);
}

// A new descriptor is the lowest free number, so its number tells how many
// are open: it needs no count of its own, and it sees the other files the
// process holds too.
bool TKeptInputs::MayKeep(const TInputFile& file) const { return static_cast<uint64_t>(file.Descriptor()) < below_; }

TFileSnapshot SnapshotOf(const struct stat& st) {
  return {{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), 0},
          static_cast<uint64_t>(st.st_size),
          Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

TFileKind FileKindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return TFileKind::Regular;
    case S_IFDIR: return TFileKind::Folder;
    case S_IFIFO: return TFileKind::Fifo;
    case S_IFCHR: return TFileKind::CharacterDevice;
    case S_IFBLK: return TFileKind::BlockDevice;
    case S_IFSOCK: return TFileKind::Socket;
    default: return TFileKind::Other;
  }
}

int TOwnedFile::Close() {
  if (handle_ < 0) return 0;
  const int answer = close(static_cast<int>(std::exchange(handle_, kNoFile)));
  return answer == 0 ? 0 : errno;
}

// The part of opening that wraps what open answered.
struct TInputFileRoom {
  // Wraps an open descriptor; answers nothing, closing it, unless it holds a
  // regular file (and, when expected is given, that very file).
  static std::optional<TInputFile> Adopt(int fd, const TFileIdentity* expected, TOpenFailure* failure);
};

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
    Report(failure, 0, FileKindOf(before.st_mode));
    return std::nullopt;
  }
  // fstat then confirms we hold the regular file we looked at, should the path
  // have been swapped since.
  const TFileIdentity looked = SnapshotOf(before).Identity;
  return TInputFileRoom::Adopt(open(path.c_str(), kOpenFlags), &looked, failure);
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
  return TInputFileRoom::Adopt(open(path.c_str(), kOpenFlags), nullptr, failure);
}

std::optional<TInputFile> TInputFileRoom::Adopt(int fd, const TFileIdentity* expected, TOpenFailure* failure) {
  if (fd < 0) {
    Report(failure, errno);
    return std::nullopt;
  }
  TInputFile file{TOwnedFile(fd)};
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    Report(failure, errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    Report(failure, 0, FileKindOf(st.st_mode));
    return std::nullopt;
  }
  file.snapshot_ = SnapshotOf(st);
  if (expected && !(file.snapshot_.Identity == *expected)) {
    // Swapped between the look and the open.
    Report(failure, 0, TFileKind::Regular, true);
    return std::nullopt;
  }
  return file;
}

std::optional<TFileSnapshot> TInputFile::SnapshotNow() const {
  struct stat st {};
  if (fstat(static_cast<int>(file_.Get()), &st) != 0) return std::nullopt;
  return SnapshotOf(st);
}

ssize_t ReadFully(TFileHandle file, void* buffer, size_t size, uint64_t offset) {
  const int fd = static_cast<int>(file);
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

int WriteFully(TFileHandle file, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(static_cast<int>(file), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

std::optional<uint64_t> NextDataAt(TFileHandle file, uint64_t position) {
  const off_t data = lseek(static_cast<int>(file), static_cast<off_t>(position), SEEK_DATA);
  if (data < 0 && errno == ENXIO) return std::nullopt;  // a hole to the end
  if (data > static_cast<off_t>(position)) return static_cast<uint64_t>(data);
  return position;
}

}  // namespace pdfassembly
