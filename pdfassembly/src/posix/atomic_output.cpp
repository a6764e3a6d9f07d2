// SPDX-License-Identifier: MIT
// The output file, written beside its destination and put in place whole.
#include "atomic_output.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <utility>

#include "reasons.h"
#include "replaced_start.h"
#include "stat_snapshot.h"

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace pdfassembly {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows when it follows links
constexpr int kMaxNameAttempts = 100;
// Until it is complete, the document is readable by its owner alone.
constexpr mode_t kPrivateMode = 0600;

struct TSplitPath {
  std::string Folder;
  std::string Name;
};

TSplitPath SplitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Whether a file or link owned by owner, in folder, may have been put there by
// another user for the user's document to follow or take over: the folder is
// sticky and anyone may create files in it (such as /tmp), and neither the
// user nor the folder's owner owns it. The kernel refuses to follow such links
// and to write into such files where it protects them; this program follows
// links and replaces files itself, so it applies the same rule, whatever the
// system's setting.
bool PlantedBy(uid_t owner, const struct stat& folder) {
  const bool openToAll = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return openToAll && owner != geteuid() && owner != folder.st_uid;
}

// Whether link, found at path, was planted (see PlantedBy): whoever planted it
// chose where the document would go, say over a file of the user's own.
bool PlantedLink(const std::string& path, const struct stat& link) {
  struct stat folder {};
  if (stat(SplitPath(path).Folder.c_str(), &folder) != 0) return false;
  return PlantedBy(link.st_uid, folder);
}

// Follows symbolic links from path to the name the document must take: the
// last link's target, which need not exist yet. Nothing, with reason set, when
// the chain is too long, a step cannot be read or a link was planted.
std::optional<std::string> FollowLinks(std::string path, std::string& reason) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      reason = SystemReason(errno);
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return path;
    if (PlantedLink(path, st)) {
      reason = SystemReason(EACCES) + " (another user's link in a folder where anyone may create files)";
      return std::nullopt;
    }
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) == target.size()) {
      reason = SystemReason(n >= 0 ? ENAMETOOLONG : errno);
      return std::nullopt;
    }
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' ? target : SplitPath(path).Folder + "/" + target;
  }
  reason = SystemReason(ELOOP);
  return std::nullopt;
}

// A hidden name for the document while it is not yet in place.
std::string TemporaryName() {
  static std::random_device device;
  uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  char name[64];
  std::snprintf(name, sizeof name, ".jpeg-to-pdf-%016llx.tmp", static_cast<unsigned long long>(value));
  return name;
}

// The process's file-creation mask, read where the kernel shows it so that it
// need not be changed to be learnt (umask sets as it reads, for every thread
// of the process at once). Nothing where /proc does not show it.
std::optional<mode_t> ShownCreationMask() {
  TFileDescriptor status(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
  if (!status.IsOpen()) return std::nullopt;
  std::string text(4096, '\0');
  const ssize_t n = ReadFully(status.Get(), text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  const size_t at = text.find("\nUmask:");
  if (at == std::string::npos) return std::nullopt;
  const size_t digits = text.find_first_not_of(" \t", at + 7);
  unsigned mask = 0;
  if (digits == std::string::npos ||
      std::from_chars(text.data() + digits, text.data() + text.size(), mask, 8).ec != std::errc()) {
    return std::nullopt;
  }
  return static_cast<mode_t>(mask);
}

// The permissions the kernel gives a new file in the folder, learnt by making
// one: an empty file under a hidden name, removed at once. A named file, not
// an unnamed one: before Linux 6.2 some file systems did not apply the mask
// to unnamed files. Where the folder has a default ACL, the mode follows it,
// as for any file made there. Nothing when no file can be made.
std::optional<mode_t> ProbedNewFileMode(int dirFd) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string name = TemporaryName();
    TFileDescriptor probe(openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!probe.IsOpen()) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    struct stat st {};
    const bool seen = fstat(probe.Get(), &st) == 0;
    unlinkat(dirFd, name.c_str(), 0);
    if (seen) return st.st_mode & 0666;
    return std::nullopt;
  }
  return std::nullopt;
}

// The permissions of a new document in the folder: those of any new file, as
// the file-creation mask allows. Never learnt by calling umask, which would
// change the mask of the whole process for a moment, under the feet of any
// other thread making files meanwhile. Where neither way tells, the document
// stays private.
mode_t NewFileMode(int dirFd) {
  if (const std::optional<mode_t> mask = ShownCreationMask()) return 0666 & ~*mask;
  return ProbedNewFileMode(dirFd).value_or(kPrivateMode);
}

// Why an existing file at the destination must not or cannot be replaced by
// a rename, though the user may write it; empty when it may be.
std::string WhyNotReplaceable(int dirFd, const std::string& name, const struct stat& file) {
  struct stat folder {};
  if (fstat(dirFd, &folder) != 0) return SystemReason(errno);
  // In a sticky folder (such as /tmp) only the file's owner, the folder's
  // owner and root may remove or replace a file.
  const uid_t me = geteuid();
  if ((folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && folder.st_uid != me) {
    return SystemReason(EPERM) + " (another user's file in a folder where only owners replace files)";
  }
  // Root may, but a planted file would give root's document its planter's
  // owner and permissions, and so reach that user.
  if (PlantedBy(file.st_uid, folder)) {
    return SystemReason(EACCES) + " (another user's file in a folder where anyone may create files)";
  }
  // Nothing can be renamed over a mount point. (Its device number tells
  // nothing: on an overlay file system files and folders show different ones.)
  struct statx sx {};
  if (statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
      (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
    return SystemReason(EBUSY) + " (a mount point)";
  }
  return {};
}

}  // namespace

std::optional<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath, std::string& reason) {
  if (outputPath.empty()) {
    reason = "no output path";
    return std::nullopt;
  }
  if (outputPath.back() == '/') {
    reason = SystemReason(EISDIR);
    return std::nullopt;
  }
  std::optional<std::string> target = FollowLinks(outputPath, reason);
  if (!target) return std::nullopt;
  TSplitPath where = SplitPath(*target);
  if (where.Name.empty() || where.Name == "." || where.Name == "..") {
    reason = SystemReason(EISDIR);
    return std::nullopt;
  }

  // O_PATH: the folder is only a place to make, link and rename files in,
  // which needs the right to write and search it, not to list it (a drop box).
  TFileDescriptor dirFd(open(where.Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd.IsOpen()) {
    reason = SystemReason(errno);
    return std::nullopt;
  }
  TAtomicOutput output(std::move(dirFd), where.Name);
  const int folder = output.dirFd_.Get();

  struct stat st {};
  if (fstatat(folder, where.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only a regular file the user may write is replaced: never a folder or a
    // device, and never a file the user could not have overwritten in place.
    if (S_ISDIR(st.st_mode)) {
      reason = SystemReason(EISDIR);
      return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
      reason = OpenFailureReason({0, FileKindOf(st.st_mode)});
      return std::nullopt;
    }
    if (faccessat(folder, where.Name.c_str(), W_OK, AT_EACCESS) != 0) {
      reason = SystemReason(errno);
      return std::nullopt;
    }
    reason = WhyNotReplaceable(folder, where.Name, st);
    if (!reason.empty()) return std::nullopt;
    output.replaced_ = SnapshotOf(st);
    output.finalMode_ = st.st_mode & 0777;
  } else if (errno != ENOENT) {
    reason = SystemReason(errno);
    return std::nullopt;
  } else {
    output.finalMode_ = NewFileMode(folder);
  }
  if (const int error = output.OpenTemporary()) {
    reason = SystemReason(error);
    return std::nullopt;
  }
  // A replaced file keeps its owner where that is allowed.
  if (output.replaced_ && (st.st_uid != geteuid() || st.st_gid != getegid()))
    (void)fchown(output.fd_.Get(), st.st_uid, st.st_gid);
  return output;
}

std::optional<std::string> TAtomicOutput::GuardReplacement(const TReplaceCondition& condition, TOpenFailure& failure) {
  guard_ = condition;
  if (!replaced_) return std::string();
  // Opened through the folder and checked by identity: the bytes read are
  // those of the very file Commit would replace, not of whatever a path
  // names by then.
  const int fd = openat(dirFd_.Get(), name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    failure = {errno, TFileKind::Regular, false};
    return std::nullopt;
  }
  TFileDescriptor file(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    failure = {errno, TFileKind::Regular, false};
    return std::nullopt;
  }
  return ReadReplacedStart(fd, SnapshotOf(st).Identity, replaced_->Identity, condition.StartSize, failure);
}

// Opens the file the document is written to: unnamed where the file system
// allows it, so that nothing is left behind even if the process is killed;
// otherwise under a hidden temporary name that the destructor removes. Either
// way it is readable by its owner alone until Commit. Answers 0 or the errno.
int TAtomicOutput::OpenTemporary() {
  fd_ = TFileDescriptor(openat(dirFd_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateMode));
  if (fd_.IsOpen()) {
    unnamed_ = true;
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = TemporaryName();
    fd_ = TFileDescriptor(openat(dirFd_.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode));
    if (fd_.IsOpen()) {
      tempName_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Gives the unnamed document the name name in its folder. Answers 0 or the
// errno; EEXIST when a file of that name exists.
int TAtomicOutput::LinkUnnamed(const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
  if (linkat(AT_FDCWD, self.c_str(), dirFd_.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc, a privileged process may still link by descriptor.
  if (errno != EEXIST && linkat(fd_.Get(), "", dirFd_.Get(), name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return errno;
}

// Links the unnamed document into its folder under a hidden name, the step
// before the rename that puts it in place. Answers 0 or the errno.
int TAtomicOutput::GiveTemporaryName() {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = TemporaryName();
    const int error = LinkUnnamed(name);
    if (error == 0) tempName_ = name;
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int TAtomicOutput::Commit(const std::atomic<bool>* stopRequested) {
  if (!fd_.IsOpen()) return EBADF;
  // Complete now: the document takes the permissions of the file it replaces,
  // or those of any new file. Where the file system keeps no permissions of
  // its own (some network and FUSE file systems refuse the change), the
  // document stays private, which is no reason to fail.
  (void)fchmod(fd_.Get(), finalMode_);
  // When an old file is replaced, its content is at stake: the new document
  // must be on the disk before the name moves over to it.
  if (replaced_ && fsync(fd_.Get()) != 0) return errno;
  // The last moment a stop can be honoured: from here on the name moves.
  if (stopRequested != nullptr && stopRequested->load()) return kStoppedError;
  if (unnamed_ && !replaced_) {
    // Where no file is replaced, the unnamed document takes its name in one
    // step, so that no moment exists in which a kill leaves a hidden file.
    const int error = LinkUnnamed(name_);
    if (error == 0) {
      const int closeError = fd_.Close();
      if (closeError != 0) unlinkat(dirFd_.Get(), name_.c_str(), 0);
      return closeError;
    }
    if (error != EEXIST) return error;
    // A file of that name appeared meanwhile: a guarded commit keeps it,
    // any other replaces it like an old file.
    if (guard_) return kChangedError;
  }
  if (unnamed_) {
    if (const int error = GiveTemporaryName()) return error;
  }
  if (const int error = fd_.Close()) return error;
  if (!guard_) return Rename();
  return replaced_ ? ExchangeForChecked() : RenameWhereNothingStands();
}

// Renames the document over whatever stands at the destination. Answers 0 or
// the errno.
int TAtomicOutput::Rename() {
  if (renameat(dirFd_.Get(), tempName_.c_str(), dirFd_.Get(), name_.c_str()) != 0) return errno;
  tempName_.clear();
  return 0;
}

// Renames the document to the destination only while no file stands there.
// Answers 0, kChangedError or the errno.
int TAtomicOutput::RenameWhereNothingStands() {
  const int folder = dirFd_.Get();
  if (renameat2(folder, tempName_.c_str(), folder, name_.c_str(), RENAME_NOREPLACE) == 0) {
    tempName_.clear();
    return 0;
  }
  if (errno == EEXIST) return kChangedError;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot rename without replacing (some network and FUSE
  // file systems): a last look, then the plain rename.
  struct stat st {};
  if (fstatat(folder, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return kChangedError;
  return Rename();
}

// Swaps the document with the file at the destination in one step, then
// looks at the file it took the place of: the checked one, as checked, goes;
// any other goes back to its name, over the document. Answers 0,
// kChangedError or the errno.
int TAtomicOutput::ExchangeForChecked() {
  const int folder = dirFd_.Get();
  if (renameat2(folder, tempName_.c_str(), folder, name_.c_str(), RENAME_EXCHANGE) != 0) {
    // The checked file is gone: nothing of it is lost where nothing stands.
    if (errno == ENOENT) return RenameWhereNothingStands();
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // The file system cannot swap two names (some network and FUSE file
    // systems): a last look, then the plain rename.
    if (!StillAsCheckedAt(name_)) return kChangedError;
    return Rename();
  }
  if (StillAsCheckedAt(tempName_)) {
    // Where the old file cannot be removed, the destructor tries again.
    if (unlinkat(folder, tempName_.c_str(), 0) == 0) tempName_.clear();
    return 0;
  }
  // The hidden name holds another's file now: it is never removed, whatever
  // comes of putting it back.
  const std::string theirs = std::exchange(tempName_, {});
  if (renameat(folder, theirs.c_str(), folder, name_.c_str()) != 0) return errno;
  return kChangedError;
}

// Whether name in the destination's folder is the file checked, still
// starting as the guard asks.
bool TAtomicOutput::StillAsCheckedAt(const std::string& name) const {
  struct stat st {};
  const int folder = dirFd_.Get();
  // Looked at before it is opened: anything else (a FIFO, a device) is never opened.
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      !(SnapshotOf(st).Identity == replaced_->Identity)) {
    return false;
  }
  TFileDescriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen() || fstat(file.Get(), &st) != 0) return false;
  return StillAsChecked(file.Get(), SnapshotOf(st).Identity, replaced_->Identity, *guard_);
}

TAtomicOutput::TAtomicOutput(TAtomicOutput&& other) noexcept
    : dirFd_(std::move(other.dirFd_)),
      name_(std::move(other.name_)),
      fd_(std::move(other.fd_)),
      tempName_(std::exchange(other.tempName_, {})),
      unnamed_(other.unnamed_),
      finalMode_(other.finalMode_),
      replaced_(other.replaced_),
      guard_(other.guard_) {}

TAtomicOutput::~TAtomicOutput() {
  if (!tempName_.empty()) unlinkat(dirFd_.Get(), tempName_.c_str(), 0);
}

}  // namespace pdfassembly
