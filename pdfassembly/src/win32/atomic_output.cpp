// SPDX-License-Identifier: MIT
// The output file, written beside its destination and put in place whole
// (Windows).
#include "atomic_output.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "file_information.h"
#include "reasons.h"
#include "replaced_start.h"
#include "wide_path.h"

namespace pdfassembly {
namespace {

constexpr int kMaxNameAttempts = 100;
// FileRenameInfoEx (Windows 10 1607), which the compiler's headers declare
// only under a version test that can never hold.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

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

// Marks the open file to be deleted when its last handle closes, or clears the mark.
bool MarkForDeletion(HANDLE file, bool mark) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = mark ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Renames the open file to target (\\?\ form), replacing a file there: with
// POSIX semantics where the volume offers them (a reader of the old document
// that shares deletion keeps reading it), else the classic replace. Answers 0
// or the Win32 error code.
int RenameOver(HANDLE file, const std::wstring& target) {
  const std::wstring name = NativePath(target);
  const size_t nameBytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, name.data(), nameBytes);
  const DWORD size = static_cast<DWORD>(buffer.size());

  info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  if (SetFileInformationByHandle(file, kFileRenameInfoEx, info, size)) return 0;
  const DWORD error = GetLastError();
  // Before Windows 10 1607, and on volumes without them, no POSIX semantics.
  if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION &&
      error != ERROR_CALL_NOT_IMPLEMENTED) {
    return static_cast<int>(error);
  }
  info->Flags = 0;
  info->ReplaceIfExists = TRUE;
  if (SetFileInformationByHandle(file, FileRenameInfo, info, size)) return 0;
  return LastError();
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
  HANDLE existing = CreateFileW(where.Path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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

std::optional<std::string> TAtomicOutput::ReplacedFileStart(size_t count, TOpenFailure& failure) const {
  if (!replaced_) return std::string();
  // Read without keeping anyone else from the file; checked by identity, so
  // that the bytes are those of the very file Commit would replace.
  HANDLE handle = CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  return ReadReplacedStart(file.Get(), info->Snapshot.Identity, replaced_->Identity, count, failure);
}

// Creates the hidden file the document is written to, for this process's use
// alone, and marks it to be deleted when it is closed, whether by the
// destructor or by the system when the process dies. Answers 0 or the error.
int TAtomicOutput::OpenTemporary() {
  const std::wstring folder = FolderOf(target_);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::wstring path = folder + L"\\" + TemporaryName();
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const int error = LastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return error;
    }
    file_ = TOwnedFile(reinterpret_cast<TFileHandle>(handle));
    if (!MarkForDeletion(handle, true)) {
      const int error = LastError();
      file_.Close();
      DeleteFileW(path.c_str());
      return error;
    }
    return 0;
  }
  return ERROR_FILE_EXISTS;
}

int TAtomicOutput::Commit(const std::atomic<bool>* stopRequested) {
  if (!file_.IsOpen()) return ERROR_INVALID_HANDLE;
  HANDLE handle = Native(file_.Get());
  // When an old file is replaced, its content is at stake: the new document
  // must be on the disk before the name moves over to it.
  if (replaced_ && !FlushFileBuffers(handle)) return LastError();
  // The last moment a stop can be honoured: from here on the name moves.
  if (stopRequested != nullptr && stopRequested->load()) return kStoppedError;
  // The document shows once in place: no longer hidden, no longer to be deleted.
  FILE_BASIC_INFO visible{};
  visible.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(handle, FileBasicInfo, &visible, sizeof visible)) return LastError();
  if (!MarkForDeletion(handle, false)) return LastError();
  if (const int error = RenameOver(handle, target_)) {
    // Deleted again when closed, by the destructor.
    MarkForDeletion(handle, true);
    if (error == ERROR_ACCESS_DENIED && HeldByAnother(target_)) return ERROR_SHARING_VIOLATION;
    return error;
  }
  // The document is in place; a failure to close now changes nothing of it.
  file_.Close();
  return 0;
}

}  // namespace pdfassembly
