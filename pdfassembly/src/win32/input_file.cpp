// SPDX-License-Identifier: MIT
// Opening image files for reading on Windows: only files on a disk, each held
// so that nobody may write, rename or delete it while the run holds it.
#include "input_file.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "file_information.h"
#include "wide_path.h"

namespace pdfassembly {
namespace {

void Report(TOpenFailure* failure, int error, TFileKind kind = TFileKind::Regular) {
  if (failure) *failure = {error, kind, false};
}

int LastError() { return static_cast<int>(GetLastError()); }

HANDLE Native(TFileHandle file) { return reinterpret_cast<HANDLE>(file); }

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
constexpr size_t kLargestPiece = 1u << 30;

}  // namespace

// Others may read an open input but not change it, so the copy may read the
// very file the check read; handles are plentiful (millions per process).
TKeptInputs TKeptInputs::ForRun() { return TKeptInputs(UINT64_MAX); }

bool TKeptInputs::MayKeep(const TInputFile&) const { return below_ != 0; }

int TOwnedFile::Close() {
  if (handle_ == kNoFile) return 0;
  return CloseHandle(Native(std::exchange(handle_, kNoFile))) ? 0 : LastError();
}

// The part of opening that wraps what CreateFileW answered.
struct TInputFileRoom {
  static std::optional<TInputFile> Adopt(TOwnedFile file, TOpenFailure* failure) {
    // A console, a printer port, a pipe: nothing to be read as a photo.
    switch (GetFileType(Native(file.Get()))) {
      case FILE_TYPE_DISK: break;
      case FILE_TYPE_PIPE: Report(failure, 0, TFileKind::Pipe); return std::nullopt;
      case FILE_TYPE_CHAR: Report(failure, 0, TFileKind::CharacterDevice); return std::nullopt;
      default: Report(failure, 0, TFileKind::Device); return std::nullopt;
    }
    TInputFile input(std::move(file));
    std::optional<TFileInformation> info = InformationOf(input.file_.Get());
    if (!info) {
      Report(failure, LastError());
      return std::nullopt;
    }
    if (info->Folder) {
      Report(failure, 0, TFileKind::Folder);
      return std::nullopt;
    }
    input.snapshot_ = info->Snapshot;
    return input;
  }
};

std::optional<TInputFile> TInputFile::Open(const std::string& path, TOpenFailure* failure) {
  if (path.empty()) {
    Report(failure, ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  const TWidePath where = LongPath(path);
  if (where.Error != 0) {
    Report(failure, where.Error);
    return std::nullopt;
  }
  // Opening a device may act on it: it is never opened.
  if (where.Device) {
    Report(failure, 0, TFileKind::Device);
    return std::nullopt;
  }
  // A folder is named as such, not as a refused opening.
  const DWORD attributes = GetFileAttributesW(where.Path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    Report(failure, LastError());
    return std::nullopt;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Report(failure, 0, TFileKind::Folder);
    return std::nullopt;
  }
  // Sharing read access only: while the run holds the file, nobody may write,
  // rename or delete it, so it stays as it was checked.
  HANDLE handle = CreateFileW(where.Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    Report(failure, LastError());
    return std::nullopt;
  }
  return TInputFileRoom::Adopt(TOwnedFile(reinterpret_cast<TFileHandle>(handle)), failure);
}

// The file is held from its check to its copy, so this opening happens only
// where a caller opens a path again on its own; it is an opening like any.
std::optional<TInputFile> TInputFile::Reopen(const std::string& path, TOpenFailure* failure) {
  return Open(path, failure);
}

std::optional<TFileSnapshot> TInputFile::SnapshotNow() const {
  std::optional<TFileInformation> info = InformationOf(file_.Get());
  if (!info) return std::nullopt;
  return info->Snapshot;
}

ssize_t ReadFully(TFileHandle file, void* buffer, size_t size, uint64_t offset) {
  auto* out = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < size) {
    const uint64_t at = offset + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(size - done, kLargestPiece));
    if (!ReadFile(Native(file), out + done, piece, &n, &where)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      errno = static_cast<int>(error);
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return static_cast<ssize_t>(done);
}

int WriteFully(TFileHandle file, const char* data, size_t size) {
  while (size > 0) {
    DWORD n = 0;
    const DWORD piece = static_cast<DWORD>(std::min(size, kLargestPiece));
    if (!WriteFile(Native(file), data, piece, &n, nullptr)) return LastError();
    if (n == 0) return ERROR_WRITE_FAULT;
    data += n;
    size -= n;
  }
  return 0;
}

// Holes are not looked for: zeros are read like any data.
std::optional<uint64_t> NextDataAt(TFileHandle, uint64_t position) { return position; }

}  // namespace pdfassembly
