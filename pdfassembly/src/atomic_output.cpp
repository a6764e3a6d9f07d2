// The output file, written beside its destination and put in place whole.
#include "atomic_output.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

namespace pdfassembly {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows when it follows links
constexpr int kMaxNameAttempts = 100;

struct TSplitPath {
  std::string Folder;
  std::string Name;
};

TSplitPath SplitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Follows symbolic links from path to the name the document must take: the
// last link's target, which need not exist yet. Nothing when the chain is too
// long or a step cannot be read.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) == target.size()) return std::nullopt;
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' ? target : SplitPath(path).Folder + "/" + target;
  }
  return std::nullopt;
}

// A hidden name for the document while it is not yet in place.
std::string TemporaryName() {
  static std::random_device device;
  uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  char name[64];
  std::snprintf(name, sizeof name, ".jpeg-to-pdf-%016llx.tmp",
                static_cast<unsigned long long>(value));
  return name;
}

}  // namespace

std::optional<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath) {
  if (outputPath.empty() || outputPath.back() == '/') return std::nullopt;
  std::optional<std::string> target = FollowLinks(outputPath);
  if (!target) return std::nullopt;
  TSplitPath where = SplitPath(*target);
  if (where.Name.empty() || where.Name == "." || where.Name == "..") return std::nullopt;

  int dirFd = open(where.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return std::nullopt;
  TAtomicOutput output(dirFd, where.Name);

  struct stat st {};
  if (fstatat(dirFd, where.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only a regular file the user may write is replaced: never a folder or a
    // device, and never a file the user could not have overwritten in place.
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    if (faccessat(dirFd, where.Name.c_str(), W_OK, AT_EACCESS) != 0) return std::nullopt;
    output.replaced_ = TFileIdentity{st.st_dev, st.st_ino};
    output.replacedMode_ = st.st_mode & 0777;
    output.replacedOwner_ = st.st_uid;
    output.replacedGroup_ = st.st_gid;
  } else if (errno != ENOENT) {
    return std::nullopt;
  }
  if (!output.OpenTemporary()) return std::nullopt;
  return output;
}

// Opens the file the document is written to: unnamed where the file system
// allows it, so that nothing is left behind even if the process is killed;
// otherwise under a hidden temporary name that the destructor removes.
bool TAtomicOutput::OpenTemporary() {
  fd_ = openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    unnamed_ = true;
  } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
    for (int attempt = 0; fd_ < 0 && attempt < kMaxNameAttempts; ++attempt) {
      std::string name = TemporaryName();
      fd_ = openat(dirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) tempName_ = name;
      else if (errno != EEXIST) return false;
    }
    if (fd_ < 0) return false;
  } else {
    return false;
  }
  // A replaced file keeps its permissions and, where allowed, its owner.
  if (replaced_) {
    (void)fchmod(fd_, replacedMode_);
    if (replacedOwner_ != geteuid() || replacedGroup_ != getegid()) {
      (void)fchown(fd_, replacedOwner_, replacedGroup_);
    }
  }
  return true;
}

// Links the unnamed document into its folder under a hidden name, the step
// before the rename that puts it in place.
bool TAtomicOutput::GiveTemporaryName() {
  std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = TemporaryName();
    if (linkat(AT_FDCWD, self.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno != EEXIST && linkat(fd_, "", dirFd_, name.c_str(), AT_EMPTY_PATH) == 0)) {
      tempName_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TAtomicOutput::Commit() {
  if (fd_ < 0) return false;
  // When an old file is replaced, its content is at stake: the new document
  // must be on the disk before the name moves over to it.
  if (replaced_ && fsync(fd_) != 0) return false;
  if (unnamed_ && !GiveTemporaryName()) return false;
  if (close(std::exchange(fd_, -1)) != 0) return false;
  if (renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) return false;
  tempName_.clear();
  return true;
}

TAtomicOutput::TAtomicOutput(TAtomicOutput&& other) noexcept
    : dirFd_(std::exchange(other.dirFd_, -1)),
      name_(std::move(other.name_)),
      fd_(std::exchange(other.fd_, -1)),
      tempName_(std::exchange(other.tempName_, {})),
      unnamed_(other.unnamed_),
      replaced_(other.replaced_),
      replacedMode_(other.replacedMode_),
      replacedOwner_(other.replacedOwner_),
      replacedGroup_(other.replacedGroup_) {}

TAtomicOutput::~TAtomicOutput() {
  if (fd_ >= 0) close(fd_);
  if (!tempName_.empty()) unlinkat(dirFd_, tempName_.c_str(), 0);
  if (dirFd_ >= 0) close(dirFd_);
}

}  // namespace pdfassembly
