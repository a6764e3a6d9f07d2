// SPDX-License-Identifier: MIT
// The output file on POSIX systems: written beside its destination, unnamed
// where the file system allows it, and put in place whole by a rename.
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

#include "platform/file_io.h"
#include "platform/posix/owned.h"
#include "platform/posix/stat_snapshot.h"
#include "platform/regular_file.h"
#include "replaced_start.h"
#include "run_failures.h"

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace pdfassembly {

using platform::LastSystemFailure;
using platform::SystemFailure;
using platform::TFailure;
using platform::TFailureKind;
using platform::TResult;
using platform::posix::SnapshotOf;
using platform::posix::TOwnedDescriptor;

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

// Whether the failure is the system's error code.
bool Is(const TResult<void>& result, int code) { return !result && result.Failure().SystemCode == code; }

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
// last link's target, which need not exist yet. Fails when the chain is too
// long, a step cannot be read or a link was planted.
TResult<std::string> FollowLinks(std::string path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      return LastSystemFailure();
    }
    if (!S_ISLNK(st.st_mode)) return path;
    if (PlantedLink(path, st)) {
      return SystemFailure(EACCES, "another user's link in a folder where anyone may create files");
    }
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return LastSystemFailure();
    if (n == 0 || static_cast<size_t>(n) == target.size()) return SystemFailure(ENAMETOOLONG);
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' ? target : SplitPath(path).Folder + "/" + target;
  }
  return SystemFailure(ELOOP);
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
  TOwnedDescriptor status(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
  if (!status.IsOpen()) return std::nullopt;
  std::string text(4096, '\0');
  text.resize(platform::ReadAt(status.Get(), 0, text.data(), text.size()).ValueOr(0));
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
    TOwnedDescriptor probe(openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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

// Fails, saying why, when an existing file at the destination must not or
// cannot be replaced by a rename, though the user may write it.
platform::TResult<void> CheckReplaceable(int dirFd, const std::string& name, const struct stat& file) {
  struct stat folder {};
  if (fstat(dirFd, &folder) != 0) return LastSystemFailure();
  // In a sticky folder (such as /tmp) only the file's owner, the folder's
  // owner and root may remove or replace a file.
  const uid_t me = geteuid();
  if ((folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && folder.st_uid != me) {
    return SystemFailure(EPERM, "another user's file in a folder where only owners replace files");
  }
  // Root may, but a planted file would give root's document its planter's
  // owner and permissions, and so reach that user.
  if (PlantedBy(file.st_uid, folder)) {
    return SystemFailure(EACCES, "another user's file in a folder where anyone may create files");
  }
  // Nothing can be renamed over a mount point. (Its device number tells
  // nothing: on an overlay file system files and folders show different ones.)
  struct statx sx {};
  if (statx(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
      (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
    return SystemFailure(EBUSY, "a mount point");
  }
  return {};
}

}  // namespace

struct TAtomicOutput::TState {
  TState(TOwnedDescriptor folder, std::string name) : DirFd(std::move(folder)), Name(std::move(name)) {}
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  ~TState() {
    if (!TempName.empty()) unlinkat(DirFd.Get(), TempName.c_str(), 0);
    if (!KeptName.empty()) unlinkat(DirFd.Get(), KeptName.c_str(), 0);
  }

  TResult<void> OpenTemporary();
  TResult<void> LinkUnnamed(const std::string& name);
  TResult<void> GiveTemporaryName();
  TResult<void> Commit(const std::atomic<bool>* stopRequested);
  TResult<void> FolderStillNamed() const;
  TResult<void> Rename();
  TResult<void> RenameWhereNothingStands();
  TResult<void> ExchangeForChecked();
  TResult<void> ExchangeForAny();
  void KeepByLink();
  TResult<void> Undo();
  TResult<void> TakeNameBack();
  bool StillAsCheckedAt(const std::string& name) const;
  bool DocumentAt(const std::string& name) const;

  TOwnedDescriptor DirFd;  // the destination's folder
  std::string FolderPath;  // the path it was opened by
  std::string Name;        // the destination's name in that folder
  TOwnedDescriptor File;   // the document being written
  std::string TempName;    // the document's name in the folder, once it has one
  bool Unnamed = false;    // opened with O_TMPFILE: no name until Commit
  mode_t FinalMode = 0;    // the permissions the document takes once complete
  std::optional<platform::TFileSnapshot> Replaced;
  std::optional<TReplaceCondition> Guard;  // set: Commit replaces only what was checked
  // Set by Commit: the file it replaced stays at hand, under the hidden name
  // KeptName, until Undo or the end; where it could not (a file system that
  // neither swaps names nor links files), OldLost.
  bool Undoable = false;
  std::string KeptName;
  bool OldLost = false;
  platform::TFileIdentity Document;  // the document's identity, once committed
};

TResult<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath) {
  if (outputPath.empty()) return platform::Failure(TFailureKind::Refused, "no output path");
  if (outputPath.back() == '/') return SystemFailure(EISDIR);
  TResult<std::string> target = FollowLinks(outputPath);
  if (!target) return target.Failure();
  TSplitPath where = SplitPath(*target);
  if (where.Name.empty() || where.Name == "." || where.Name == "..") return SystemFailure(EISDIR);

  // O_PATH: the folder is only a place to make, link and rename files in,
  // which needs the right to write and search it, not to list it (a drop box).
  TOwnedDescriptor dirFd(open(where.Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd.IsOpen()) return LastSystemFailure();
  auto state = std::make_unique<TState>(std::move(dirFd), where.Name);
  state->FolderPath = where.Folder;
  const int folder = state->DirFd.Get();

  struct stat st {};
  if (fstatat(folder, where.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only a regular file the user may write is replaced: never a folder or a
    // device, and never a file the user could not have overwritten in place.
    if (S_ISDIR(st.st_mode)) return SystemFailure(EISDIR);
    if (!S_ISREG(st.st_mode)) return platform::NotRegularFile(platform::posix::FileKindOf(st.st_mode));
    if (faccessat(folder, where.Name.c_str(), W_OK, AT_EACCESS) != 0) return LastSystemFailure();
    if (platform::TResult<void> replaceable = CheckReplaceable(folder, where.Name, st); !replaceable) {
      return replaceable.Failure();
    }
    state->Replaced = SnapshotOf(st);
    state->FinalMode = st.st_mode & 0777;
  } else if (errno != ENOENT) {
    return LastSystemFailure();
  } else {
    state->FinalMode = NewFileMode(folder);
  }
  if (TResult<void> opened = state->OpenTemporary(); !opened) return opened.Failure();
  // A replaced file keeps its owner where that is allowed.
  if (state->Replaced && (st.st_uid != geteuid() || st.st_gid != getegid()) &&
      fchown(state->File.Get(), st.st_uid, st.st_gid) != 0) {
    // Not allowed: the document is the user's own, as a file written anew would be.
  }
  return TAtomicOutput(std::move(state));
}

TResult<std::string> TAtomicOutput::GuardReplacement(const TReplaceCondition& condition) {
  TState& s = *state_;
  s.Guard = condition;
  if (!s.Replaced) return std::string();
  // Opened through the folder and checked by identity: the bytes read are
  // those of the very file Commit would replace, not of whatever a path
  // names by then.
  TOwnedDescriptor file(
      openat(s.DirFd.Get(), s.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen()) return LastSystemFailure();
  struct stat st {};
  if (fstat(file.Get(), &st) != 0) return LastSystemFailure();
  return ReadReplacedStart(file.Get(), SnapshotOf(st).Identity, s.Replaced->Identity, condition.StartSize);
}

// Opens the file the document is written to: unnamed where the file system
// allows it, so that nothing is left behind even if the process is killed;
// otherwise under a hidden temporary name that the destructor removes. Either
// way it is readable by its owner alone until Commit.
TResult<void> TAtomicOutput::TState::OpenTemporary() {
  File = TOwnedDescriptor(openat(DirFd.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kPrivateMode));
  if (File.IsOpen()) {
    Unnamed = true;
    return {};
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return LastSystemFailure();
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = TemporaryName();
    File = TOwnedDescriptor(openat(DirFd.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateMode));
    if (File.IsOpen()) {
      TempName = name;
      return {};
    }
    if (errno != EEXIST) return LastSystemFailure();
  }
  return SystemFailure(EEXIST);
}

// Gives the unnamed document the name name in its folder; fails EEXIST when a
// file of that name exists.
TResult<void> TAtomicOutput::TState::LinkUnnamed(const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(File.Get());
  if (linkat(AT_FDCWD, self.c_str(), DirFd.Get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
  // Without /proc, a privileged process may still link by descriptor.
  if (errno != EEXIST && linkat(File.Get(), "", DirFd.Get(), name.c_str(), AT_EMPTY_PATH) == 0) return {};
  return LastSystemFailure();
}

// Links the unnamed document into its folder under a hidden name, the step
// before the rename that puts it in place.
TResult<void> TAtomicOutput::TState::GiveTemporaryName() {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string name = TemporaryName();
    TResult<void> linked = LinkUnnamed(name);
    if (linked) TempName = name;
    if (!Is(linked, EEXIST)) return linked;
  }
  return SystemFailure(EEXIST);
}

// Whether the folder's path still leads to the folder the document is
// written in: a folder moved away meanwhile (and perhaps another made in its
// place) would get the document where the user no longer looks for it.
TResult<void> TAtomicOutput::TState::FolderStillNamed() const {
  struct stat held {};
  struct stat named {};
  if (fstat(DirFd.Get(), &held) != 0) return LastSystemFailure();
  if (stat(FolderPath.c_str(), &named) != 0 || !S_ISDIR(named.st_mode) ||
      !(SnapshotOf(named).Identity == SnapshotOf(held).Identity)) {
    return FolderMoved(FolderPath);
  }
  return {};
}

TResult<void> TAtomicOutput::TState::Commit(const std::atomic<bool>* stopRequested) {
  if (!File.IsOpen()) return SystemFailure(EBADF);
  // Complete now: the document takes the permissions of the file it replaces,
  // or those of any new file. Where the file system keeps no permissions of
  // its own (some network and FUSE file systems refuse the change), the
  // document stays private, which is no reason to fail.
  (void)fchmod(File.Get(), FinalMode);
  // When an old file is replaced, its content is at stake: the new document
  // must be on the disk before the name moves over to it.
  if (Replaced && fsync(File.Get()) != 0) return LastSystemFailure();
  // The last moment a stop can be honoured: from here on the name moves.
  if (stopRequested != nullptr && stopRequested->load()) {
    return Interrupted();
  }
  if (TResult<void> held = FolderStillNamed(); !held) return held;
  struct stat self {};
  if (fstat(File.Get(), &self) != 0) return LastSystemFailure();
  Document = SnapshotOf(self).Identity;
  if (Unnamed && !Replaced) {
    // Where no file is replaced, the unnamed document takes its name in one
    // step, so that no moment exists in which a kill leaves a hidden file.
    TResult<void> linked = LinkUnnamed(Name);
    if (linked) {
      TResult<void> closed = File.Close();
      if (!closed) unlinkat(DirFd.Get(), Name.c_str(), 0);
      return closed;
    }
    if (!Is(linked, EEXIST)) return linked;
    // A file of that name appeared meanwhile: a guarded commit keeps it,
    // any other replaces it like an old file.
    if (Guard) return DestinationChanged();
  }
  if (Unnamed) {
    if (TResult<void> named = GiveTemporaryName(); !named) return named;
  }
  if (TResult<void> closed = File.Close(); !closed) return closed;
  if (!Guard) return Undoable ? ExchangeForAny() : Rename();
  return Replaced ? ExchangeForChecked() : RenameWhereNothingStands();
}

// Renames the document over whatever stands at the destination.
TResult<void> TAtomicOutput::TState::Rename() {
  if (renameat(DirFd.Get(), TempName.c_str(), DirFd.Get(), Name.c_str()) != 0) return LastSystemFailure();
  TempName.clear();
  return {};
}

// Renames the document to the destination only while no file stands there.
TResult<void> TAtomicOutput::TState::RenameWhereNothingStands() {
  const int folder = DirFd.Get();
  if (renameat2(folder, TempName.c_str(), folder, Name.c_str(), RENAME_NOREPLACE) == 0) {
    TempName.clear();
    return {};
  }
  if (errno == EEXIST) return DestinationChanged();
  if (errno != EINVAL && errno != ENOSYS) return LastSystemFailure();
  // The file system cannot rename without replacing (some network and FUSE
  // file systems): a last look, then the plain rename.
  struct stat st {};
  if (fstatat(folder, Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return DestinationChanged();
  return Rename();
}

// Swaps the document with the file at the destination in one step, then
// looks at the file it took the place of: the checked one, as checked, goes;
// any other is swapped back to its name, and the document goes.
TResult<void> TAtomicOutput::TState::ExchangeForChecked() {
  const int folder = DirFd.Get();
  if (renameat2(folder, TempName.c_str(), folder, Name.c_str(), RENAME_EXCHANGE) != 0) {
    // The checked file is gone: nothing of it is lost where nothing stands.
    if (errno == ENOENT) return RenameWhereNothingStands();
    if (errno != EINVAL && errno != ENOSYS) return LastSystemFailure();
    // The file system cannot swap two names (some network and FUSE file
    // systems): a last look, then the plain rename.
    if (!StillAsCheckedAt(Name)) return DestinationChanged();
    KeepByLink();
    return Rename();
  }
  if (StillAsCheckedAt(TempName)) {
    // Kept at hand for Undo, the old file goes with this object.
    if (Undoable) {
      KeptName = std::exchange(TempName, {});
      return {};
    }
    // Where the old file cannot be removed, the destructor tries again.
    if (unlinkat(folder, TempName.c_str(), 0) == 0) TempName.clear();
    return {};
  }
  // The hidden name holds another's file now, of any kind: a swap back puts
  // it at its name whatever it is (a plain rename cannot move a folder over
  // the document), and the document, back under the hidden name, goes with
  // it. Should the swap back fail, the hidden name is never removed.
  if (renameat2(folder, TempName.c_str(), folder, Name.c_str(), RENAME_EXCHANGE) != 0) {
    const TFailure failure = LastSystemFailure();
    TempName.clear();
    return failure;
  }
  return DestinationChanged();
}

// Swaps the document with whatever stands at the destination, which stays at
// hand under the hidden name for Undo. A folder there goes back to its name
// and fails the commit, as a rename over it would.
TResult<void> TAtomicOutput::TState::ExchangeForAny() {
  const int folder = DirFd.Get();
  if (renameat2(folder, TempName.c_str(), folder, Name.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT) return Rename();
    if (errno != EINVAL && errno != ENOSYS) return LastSystemFailure();
    KeepByLink();
    return Rename();
  }
  struct stat st {};
  if (fstatat(folder, TempName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
    if (renameat2(folder, TempName.c_str(), folder, Name.c_str(), RENAME_EXCHANGE) != 0) {
      const TFailure failure = LastSystemFailure();
      TempName.clear();
      return failure;
    }
    return SystemFailure(EISDIR);
  }
  KeptName = std::exchange(TempName, {});
  return {};
}

// Where names cannot be swapped, gives the file at the destination a second,
// hidden name before the document is renamed over it, so that Undo finds it
// still; where that fails too, the old file is lost to Undo.
void TAtomicOutput::TState::KeepByLink() {
  if (!Undoable) return;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string name = TemporaryName();
    if (linkat(DirFd.Get(), Name.c_str(), DirFd.Get(), name.c_str(), 0) == 0) {
      KeptName = name;
      return;
    }
    if (errno == ENOENT) return;  // nothing stands there to lose
    if (errno != EEXIST) break;
  }
  OldLost = true;
}

// Takes the committed document back: the file it replaced takes its name
// again, or, where none stood, the name goes. A file another program has put
// at the destination since stays there, as it would have had the document
// stayed (Changed), and the replaced file goes with this object.
TResult<void> TAtomicOutput::TState::Undo() {
  const int folder = DirFd.Get();
  if (!DocumentAt(Name)) return DestinationChanged();
  if (OldLost) return platform::Failure(TFailureKind::Refused, "the file it replaced could not be kept here");
  if (KeptName.empty()) return TakeNameBack();
  if (renameat2(folder, KeptName.c_str(), folder, Name.c_str(), RENAME_EXCHANGE) == 0) {
    // The hidden name holds what stood at the destination: the document,
    // unless another program put a file there in the instant since the look,
    // which a swap back returns to its name.
    if (DocumentAt(KeptName)) {
      unlinkat(folder, KeptName.c_str(), 0);
      KeptName.clear();
      return {};
    }
    if (renameat2(folder, KeptName.c_str(), folder, Name.c_str(), RENAME_EXCHANGE) != 0) {
      const TFailure failure = LastSystemFailure();
      KeptName.clear();
      return failure;
    }
    return DestinationChanged();
  }
  if (errno != EINVAL && errno != ENOSYS) return LastSystemFailure();
  // Kept by a link: renamed back over the document, after a last look.
  if (!DocumentAt(Name)) return DestinationChanged();
  if (renameat(folder, KeptName.c_str(), folder, Name.c_str()) != 0) return LastSystemFailure();
  KeptName.clear();
  return {};
}

// Takes the document's name away where it replaced nothing: moved to a
// hidden name and removed there once seen to be the document; another
// program's file goes back to its name.
TResult<void> TAtomicOutput::TState::TakeNameBack() {
  const int folder = DirFd.Get();
  const std::string hidden = TemporaryName();
  if (renameat2(folder, Name.c_str(), folder, hidden.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return LastSystemFailure();
    if (!DocumentAt(Name)) return DestinationChanged();
    if (unlinkat(folder, Name.c_str(), 0) != 0) return LastSystemFailure();
    return {};
  }
  if (DocumentAt(hidden)) {
    unlinkat(folder, hidden.c_str(), 0);
    return {};
  }
  (void)renameat2(folder, hidden.c_str(), folder, Name.c_str(), RENAME_NOREPLACE);
  return DestinationChanged();
}

// Whether name in the destination's folder is the committed document.
bool TAtomicOutput::TState::DocumentAt(const std::string& name) const {
  struct stat st {};
  return fstatat(DirFd.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         SnapshotOf(st).Identity == Document;
}

// Whether name in the destination's folder is the file checked, still
// starting as the guard asks.
bool TAtomicOutput::TState::StillAsCheckedAt(const std::string& name) const {
  struct stat st {};
  const int folder = DirFd.Get();
  // Looked at before it is opened: anything else (a FIFO, a device) is never opened.
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      !(SnapshotOf(st).Identity == Replaced->Identity)) {
    return false;
  }
  TOwnedDescriptor file(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.IsOpen() || fstat(file.Get(), &st) != 0) return false;
  return StillAsChecked(file.Get(), SnapshotOf(st).Identity, Replaced->Identity, *Guard);
}

}  // namespace pdfassembly

// The members that only hand on to TState.
#include "atomic_output_forwarding.h"
