// SPDX-License-Identifier: MIT
// The output file on Windows: a hidden file in the destination's folder,
// deleted when it is closed, so that nothing is left behind even if the
// process dies. Commit gives it the destination's name in one step (a link,
// or where the volume has none, a rename once the mark is cleared).
#include "atomic_output.h"

#include <windows.h>

#include <cstdio>
#include <random>

#include "file_names.h"
#include "platform/owned_file.h"
#include "platform/win32/file_information.h"
#include "platform/win32/handles.h"
#include "platform/win32/long_path.h"
#include "replaced_start.h"
#include "run_failures.h"

namespace pdfassembly {

using platform::LastSystemFailure;
using platform::SystemFailure;
using platform::TFailureKind;
using platform::TOwnedFile;
using platform::TResult;
using platform::win32::FileHandleOf;
using platform::win32::InformationOf;
using platform::win32::NativeHandle;
using platform::win32::TFileInformation;
using platform::win32::TOwnedHandle;

namespace {

constexpr int kMaxNameAttempts = 100;

// A hidden name for the document while it is not yet in place.
std::wstring TemporaryName() {
  static std::random_device device;
  const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
  wchar_t name[64];
  std::swprintf(name, 64, L".jpeg-to-pdf-%016llx.tmp", static_cast<unsigned long long>(value));
  return name;
}

// The path an open file is known by, symbolic links and junctions resolved;
// nothing when the system cannot tell.
std::optional<std::wstring> FinalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
  return std::nullopt;
}

// Whether another program holds the file at path without sharing its
// deletion, which keeps any rename from replacing it. (The rename itself
// answers only "access denied", as it does for a file one may not replace.)
bool HeldByAnother(const std::wstring& path) {
  const TOwnedHandle file(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return !file.IsOpen() && GetLastError() == ERROR_SHARING_VIOLATION;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

// The folder part of the output as the user named it, for messages.
std::string ShownFolderOf(const std::string& outputPath) {
  const size_t separator = outputPath.find_last_of("/\\");
  if (separator == std::string::npos) return ".";
  return separator == 0 ? outputPath.substr(0, 1) : outputPath.substr(0, separator);
}

// The identity of what path names now, links followed; nothing when it
// cannot be opened.
std::optional<platform::TFileIdentity> IdentityAt(const std::wstring& path) {
  const TOwnedHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsOpen()) return std::nullopt;
  const TResult<TFileInformation> info = InformationOf(file.Get());
  if (!info) return std::nullopt;
  return info->Snapshot.Identity;
}

// The destination refused as what it is, not as a file.
platform::TFailure NotAFile(const char* what) { return platform::Failure(TFailureKind::Refused, what); }

}  // namespace

struct TAtomicOutput::TState {
  // What stands at the destination at a guarded commit.
  enum class TDestination { Checked, Nothing, Changed };

  TState() = default;
  TState(const TState&) = delete;
  TState& operator=(const TState&) = delete;
  ~TState() {
    if (!KeptPath.empty()) DeleteFileW(KeptPath.c_str());
  }

  TResult<void> OpenTemporary();
  TResult<void> PutInPlace(bool replace);
  TResult<void> Commit(const std::atomic<bool>* stopRequested);
  TResult<void> FolderStillNamed() const;
  void KeepReplaced();
  TResult<void> Undo();
  TDestination DestinationNow() const;

  std::wstring Target;  // the destination, in \\?\ form
  TOwnedFile File;      // the document being written; closing it deletes it unless committed
  std::optional<platform::TFileSnapshot> Replaced;
  std::optional<TReplaceCondition> Guard;         // set: Commit replaces only what was checked
  TOwnedFile Checked;                             // the file replaced, held from the guard's check to the commit
  bool Linked = false;                            // created deleted on close: put in place by a link
  std::string ShownFolder;                        // the destination's folder, as named
  std::optional<platform::TFileIdentity> Folder;  // which folder the document is written in
  // Set by Commit: the file it replaced stays at hand, by a second, hidden
  // name (KeptPath), until Undo or the end; where it could not, OldLost.
  bool Undoable = false;
  std::wstring KeptPath;
  bool OldLost = false;
  platform::TFileIdentity Document;  // the document's identity, once committed
};

TResult<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath) {
  if (outputPath.empty()) return platform::Failure(TFailureKind::Refused, "no output path");
  const char last = outputPath.back();
  if (last == '/' || last == '\\') return NotAFile("a folder, not a file");
  const TResult<platform::win32::TLongPath> where = platform::win32::LongPath(outputPath);
  if (!where) return where.Failure();
  if (where->Device) return NotAFile("a device, not a file");
  // photo.jpg:x is a stream inside photo.jpg: writing it would change that
  // file, and no rename can put a stream in place.
  const size_t nameStart = where->Path.rfind(L'\\') + 1;
  if (where->Path.find(L':', nameStart) != std::wstring::npos) return NotAFile("a stream inside a file, not a file");
  auto state = std::make_unique<TState>();
  state->Target = where->Path;

  // An existing file is looked at through an opening that lets every other
  // opening be, and follows links to the file they lead to.
  const TOwnedHandle existing(CreateFileW(where->Path.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (existing.IsOpen()) {
    if (GetFileType(existing.Get()) != FILE_TYPE_DISK) return NotAFile("a device, not a file");
    const TResult<TFileInformation> info = InformationOf(existing.Get());
    if (!info) return info.Failure();
    if (info->Folder) return NotAFile("a folder, not a file");
    // A read-only file is one the user may not write.
    if (info->ReadOnly) return SystemFailure(ERROR_ACCESS_DENIED, "a read-only file");
    state->Replaced = info->Snapshot;
    if (std::optional<std::wstring> final = FinalPath(existing.Get())) state->Target = *final;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return LastSystemFailure();
  }
  state->ShownFolder = ShownFolderOf(outputPath);
  state->Folder = IdentityAt(FolderOf(state->Target) + L"\\");
  if (TResult<void> opened = state->OpenTemporary(); !opened) return opened.Failure();
  return TAtomicOutput(std::move(state));
}

TResult<std::string> TAtomicOutput::GuardReplacement(const TReplaceCondition& condition) {
  TState& s = *state_;
  s.Guard = condition;
  if (!s.Replaced) return std::string();
  // Held from here to the commit, sharing reading alone: meanwhile no other
  // program may write it, rename it, delete it or put another file in its
  // place. Checked by identity, so that the bytes are those of the very file
  // Commit would replace.
  TOwnedFile file(FileHandleOf(CreateFileW(s.Target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file.IsOpen()) return LastSystemFailure();
  const TResult<TFileInformation> info = InformationOf(NativeHandle(file.Get()));
  if (!info) return info.Failure();
  TResult<std::string> start =
      ReadReplacedStart(file.Get(), info->Snapshot.Identity, s.Replaced->Identity, condition.StartSize);
  if (start) s.Checked = std::move(file);
  return start;
}

// What stands at the destination by the commit, against what the guard checked.
TAtomicOutput::TState::TDestination TAtomicOutput::TState::DestinationNow() const {
  // Every sharing allowed, so that the held file opens as well.
  const TOwnedHandle file(CreateFileW(Target.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.IsOpen()) return GetLastError() == ERROR_FILE_NOT_FOUND ? TDestination::Nothing : TDestination::Changed;
  const TResult<TFileInformation> info = InformationOf(file.Get());
  if (!info || info->Folder) return TDestination::Changed;
  return StillAsChecked(FileHandleOf(file.Get()), info->Snapshot.Identity, Replaced->Identity, *Guard)
             ? TDestination::Checked
             : TDestination::Changed;
}

// Creates the hidden file the document is written to, for this process's use
// alone, to be deleted when it is closed, whether by the destructor or by the
// system when the process dies. Where the volume links files, the mark comes
// with the creation, so that no moment exists in which a kill leaves the file;
// elsewhere it follows at once, since the mark set so can never be cleared.
TResult<void> TAtomicOutput::TState::OpenTemporary() {
  const std::wstring folder = FolderOf(Target);
  Linked = VolumeLinksFiles(folder);
  const DWORD flags = FILE_ATTRIBUTE_HIDDEN | (Linked ? FILE_FLAG_DELETE_ON_CLOSE : 0);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::wstring path = folder + L"\\" + TemporaryName();
    // Its attributes read too: an undoable commit asks which file it is.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, CREATE_NEW,
                                flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return SystemFailure(static_cast<int>(error));
    }
    File = TOwnedFile(FileHandleOf(handle));
    if (Linked) return {};
    TResult<void> marked = MarkForDeletion(handle, true);
    if (!marked) {
      File.Reset();
      DeleteFileW(path.c_str());
    }
    return marked;
  }
  return SystemFailure(ERROR_FILE_EXISTS);
}

// Gives the document the destination's name, replacing a file there when
// replace is set: linked there, the temporary name going when the file is
// closed, or, where the volume does not link files, unmarked and renamed
// there. On a failure the document is still deleted when closed.
TResult<void> TAtomicOutput::TState::PutInPlace(bool replace) {
  HANDLE handle = NativeHandle(File.Get());
  if (Linked) return LinkOver(handle, Target, replace);
  if (TResult<void> unmarked = MarkForDeletion(handle, false); !unmarked) return unmarked;
  TResult<void> renamed = RenameOver(handle, Target, replace);
  if (!renamed) (void)MarkForDeletion(handle, true);
  return renamed;
}

// Whether the folder's path still leads to the folder the document is
// written in: a link by path would put the document into another folder
// made in the place of one moved away meanwhile.
TResult<void> TAtomicOutput::TState::FolderStillNamed() const {
  if (!Folder) return {};  // not told at the start: nothing to compare
  const std::optional<platform::TFileIdentity> now = IdentityAt(FolderOf(Target) + L"\\");
  if (!now || !(*now == *Folder)) return FolderMoved(ShownFolder);
  return {};
}

// Gives the file about to be replaced a second, hidden name beside it, so
// that Undo finds it still; where that fails (a volume without links), the
// old file is lost to Undo.
void TAtomicOutput::TState::KeepReplaced() {
  if (!Undoable) return;
  const std::wstring folder = FolderOf(Target);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::wstring path = folder + L"\\" + TemporaryName();
    if (CreateHardLinkW(path.c_str(), Target.c_str(), nullptr)) {
      KeptPath = path;
      return;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return;  // nothing stands there to lose
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  OldLost = true;
}

// Takes the committed document back: the kept file renamed over it, or,
// where none was replaced, the document deleted. A file another program has
// put at the destination since stays there, as it would have had the
// document stayed (Changed), and the kept name goes with this object.
TResult<void> TAtomicOutput::TState::Undo() {
  const std::optional<platform::TFileIdentity> now = IdentityAt(Target);
  if (!now || !(*now == Document)) return DestinationChanged();
  if (OldLost) return platform::Failure(TFailureKind::Refused, "the file it replaced could not be kept here");
  if (!KeptPath.empty()) {
    const TOwnedHandle kept(CreateFileW(KeptPath.c_str(), DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!kept.IsOpen()) return LastSystemFailure();
    if (TResult<void> renamed = RenameOver(kept.Get(), Target, true); !renamed) return renamed;
    KeptPath.clear();
    return {};
  }
  const TOwnedHandle document(CreateFileW(Target.c_str(), DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!document.IsOpen()) return LastSystemFailure();
  return MarkForDeletion(document.Get(), true);
}

TResult<void> TAtomicOutput::TState::Commit(const std::atomic<bool>* stopRequested) {
  if (!File.IsOpen()) return SystemFailure(ERROR_INVALID_HANDLE);
  HANDLE handle = NativeHandle(File.Get());
  // When an old file is replaced, its content is at stake: the new document
  // must be on the disk before the name moves over to it.
  if (Replaced && !FlushFileBuffers(handle)) return LastSystemFailure();
  // The last moment a stop can be honoured: from here on the name moves.
  if (stopRequested != nullptr && stopRequested->load()) {
    return Interrupted();
  }
  if (TResult<void> held = FolderStillNamed(); !held) return held;
  if (Undoable) {
    const TResult<TFileInformation> self = InformationOf(handle);
    if (!self) return self.Failure();
    Document = self->Snapshot.Identity;
  }
  // The document shows once in place: no longer hidden.
  FILE_BASIC_INFO visible{};
  visible.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(handle, FileBasicInfo, &visible, sizeof visible)) return LastSystemFailure();
  // A guarded commit replaces only the file it checked, as checked, and puts
  // the document where nothing stood only where nothing stands. The checked
  // file, held till now, is let go just before it is replaced: Windows
  // replaces no file that is open.
  bool replace = true;
  if (Guard) {
    const TDestination now = Replaced ? DestinationNow() : TDestination::Nothing;
    if (now == TDestination::Changed) return DestinationChanged();
    replace = now == TDestination::Checked;
    Checked.Reset();
  }
  if (replace) KeepReplaced();
  if (TResult<void> placed = PutInPlace(replace); !placed) {
    if (!KeptPath.empty() && DeleteFileW(KeptPath.c_str())) KeptPath.clear();
    const int error = placed.Failure().SystemCode;
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) return DestinationChanged();
    if (error == ERROR_ACCESS_DENIED && HeldByAnother(Target)) return SystemFailure(ERROR_SHARING_VIOLATION);
    return placed;
  }
  // The document is in place; closing it removes the temporary name, if it
  // has one still, and a failure to close changes nothing of the document.
  File.Reset();
  return {};
}

}  // namespace pdfassembly

// The members that only hand on to TState.
#include "atomic_output_forwarding.h"
