// SPDX-License-Identifier: MIT
// The output file, written beside its destination and put in place whole
// (Windows).
#include "atomic_output.h"

#include <windows.h>

#include <cstdio>
#include <random>

#include "file_information.h"
#include "file_names.h"
#include "reasons.h"
#include "replaced_start.h"
#include "wide_path.h"

namespace pdfassembly {
namespace {

constexpr int kMaxNameAttempts = 100;
HANDLE Native(TFileHandle file) { return reinterpret_cast<HANDLE>(file); }

int LastError() { return static_cast<int>(GetLastError()); }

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
  HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

}  // namespace

std::optional<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath, std::string& reason) {
  if (outputPath.empty()) {
    reason = "no output path";
    return std::nullopt;
  }
  const char last = outputPath.back();
  if (last == '/' || last == '\\') {
    reason = "a folder, not a file";
    return std::nullopt;
  }
  TWidePath where = LongPath(outputPath);
  if (where.Error != 0) {
    reason = SystemReason(where.Error);
    return std::nullopt;
  }
  if (where.Device) {
    reason = "a device, not a file";
    return std::nullopt;
  }
  // photo.jpg:x is a stream inside photo.jpg: writing it would change that
  // file, and no rename can put a stream in place.
  const size_t nameStart = where.Path.rfind(L'\\') + 1;
  if (where.Path.find(L':', nameStart) != std::wstring::npos) {
    reason = "a stream inside a file, not a file";
    return std::nullopt;
  }
  TAtomicOutput output;
  output.target_ = where.Path;

  // An existing file is looked at through an opening that lets every other
  // opening be, and follows links to the file they lead to.
  HANDLE existing =
      CreateFileW(where.Path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    TOwnedFile held(reinterpret_cast<TFileHandle>(existing));
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      reason = "a device, not a file";
      return std::nullopt;
    }
    std::optional<TFileInformation> info = InformationOf(held.Get());
    if (!info) {
      reason = SystemReason(LastError());
      return std::nullopt;
    }
    if (info->Folder) {
      reason = "a folder, not a file";
      return std::nullopt;
    }
    // A read-only file is one the user may not write.
    if (info->ReadOnly) {
      reason = SystemReason(ERROR_ACCESS_DENIED) + " (a read-only file)";
      return std::nullopt;
    }
    output.replaced_ = info->Snapshot;
    if (std::optional<std::wstring> final = FinalPath(existing)) output.target_ = *final;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    reason = SystemReason(LastError());
    return std::nullopt;
  }
  if (const int error = output.OpenTemporary()) {
    reason = SystemReason(error);
    return std::nullopt;
  }
  return output;
}

std::optional<std::string> TAtomicOutput::GuardReplacement(const TReplaceCondition& condition, TOpenFailure& failure) {
  guard_ = condition;
  if (!replaced_) return std::string();
  // Held from here to the commit, sharing reading alone: meanwhile no other
  // program may write it, rename it, delete it or put another file in its
  // place. Checked by identity, so that the bytes are those of the very file
  // Commit would replace.
  HANDLE handle = CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    failure = {LastError(), TFileKind::Regular, false};
    return std::nullopt;
  }
  TOwnedFile file(reinterpret_cast<TFileHandle>(handle));
  std::optional<TFileInformation> info = InformationOf(file.Get());
  if (!info) {
    failure = {LastError(), TFileKind::Regular, false};
    return std::nullopt;
  }
  std::optional<std::string> start =
      ReadReplacedStart(file.Get(), info->Snapshot.Identity, replaced_->Identity, condition.StartSize, failure);
  if (start) checked_ = std::move(file);
  return start;
}

// What stands at the destination by the commit, against what the guard checked.
TAtomicOutput::TDestination TAtomicOutput::DestinationNow() const {
  // Every sharing allowed, so that the held file opens as well.
  HANDLE handle = CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? TDestination::Nothing : TDestination::Changed;
  }
  TOwnedFile file(reinterpret_cast<TFileHandle>(handle));
  std::optional<TFileInformation> info = InformationOf(file.Get());
  if (!info || info->Folder) return TDestination::Changed;
  return StillAsChecked(file.Get(), info->Snapshot.Identity, replaced_->Identity, *guard_) ? TDestination::Checked
                                                                                           : TDestination::Changed;
}

// Creates the hidden file the document is written to, for this process's use
// alone, to be deleted when it is closed, whether by the destructor or by the
// system when the process dies. Where the volume links files, the mark comes
// with the creation, so that no moment exists in which a kill leaves the file;
// elsewhere it follows at once, since the mark set so can never be cleared.
// Answers 0 or the error.
int TAtomicOutput::OpenTemporary() {
  const std::wstring folder = FolderOf(target_);
  linked_ = VolumeLinksFiles(folder);
  const DWORD flags = FILE_ATTRIBUTE_HIDDEN | (linked_ ? FILE_FLAG_DELETE_ON_CLOSE : 0);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::wstring path = folder + L"\\" + TemporaryName();
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const int error = LastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return error;
    }
    file_ = TOwnedFile(reinterpret_cast<TFileHandle>(handle));
    if (!linked_ && !MarkForDeletion(handle, true)) {
      const int error = LastError();
      file_.Close();
      DeleteFileW(path.c_str());
      return error;
    }
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

// Gives the document the destination's name, replacing a file there when
// replace is set: linked there, the temporary name going when the file is
// closed, or, where the volume does not link files, unmarked and renamed
// there. Answers 0 or the error; the document is still deleted when closed
// unless it is in place.
int TAtomicOutput::PutInPlace(bool replace) {
  HANDLE handle = Native(file_.Get());
  if (linked_) return LinkOver(handle, target_, replace);
  if (!MarkForDeletion(handle, false)) return LastError();
  const int error = RenameOver(handle, target_, replace);
  if (error != 0) MarkForDeletion(handle, true);
  return error;
}

int TAtomicOutput::Commit(const std::atomic<bool>* stopRequested) {
  if (!file_.IsOpen()) return ERROR_INVALID_HANDLE;
  HANDLE handle = Native(file_.Get());
  // When an old file is replaced, its content is at stake: the new document
  // must be on the disk before the name moves over to it.
  if (replaced_ && !FlushFileBuffers(handle)) return LastError();
  // The last moment a stop can be honoured: from here on the name moves.
  if (stopRequested != nullptr && stopRequested->load()) return kStoppedError;
  // The document shows once in place: no longer hidden.
  FILE_BASIC_INFO visible{};
  visible.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(handle, FileBasicInfo, &visible, sizeof visible)) return LastError();
  // A guarded commit replaces only the file it checked, as checked, and puts
  // the document where nothing stood only where nothing stands. The checked
  // file, held till now, is let go just before it is replaced: Windows
  // replaces no file that is open.
  bool replace = true;
  if (guard_) {
    const TDestination now = replaced_ ? DestinationNow() : TDestination::Nothing;
    if (now == TDestination::Changed) return kChangedError;
    replace = now == TDestination::Checked;
    checked_.Close();
  }
  if (const int error = PutInPlace(replace)) {
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) return kChangedError;
    if (error == ERROR_ACCESS_DENIED && HeldByAnother(target_)) return ERROR_SHARING_VIOLATION;
    return error;
  }
  // The document is in place; closing it removes the temporary name, if it
  // has one still, and a failure to close changes nothing of the document.
  file_.Close();
  return 0;
}

}  // namespace pdfassembly
