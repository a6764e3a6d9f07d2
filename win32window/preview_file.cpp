// SPDX-License-Identifier: MIT
#include "preview_file.h"

#include <windows.h>

#include <algorithm>

namespace win32window {

namespace {

// The open file as the preview reads it, closed when it goes.
class TPreviewFile final : public pdfassembly::TByteSource {
 public:
  TPreviewFile(HANDLE file, uint64_t size) : file_(file), size_(size) {}
  ~TPreviewFile() override { CloseHandle(file_); }
  TPreviewFile(const TPreviewFile&) = delete;
  TPreviewFile& operator=(const TPreviewFile&) = delete;

  bool ReadAt(uint64_t position, void* out, size_t count) const override {
    if (position > size_ || count > size_ - position) return false;
    auto* bytes = static_cast<uint8_t*>(out);
    while (count > 0) {
      // Each read says where it starts, so no file position is kept.
      OVERLAPPED at = {};
      at.Offset = DWORD(position);
      at.OffsetHigh = DWORD(position >> 32);
      const DWORD piece = DWORD(std::min<size_t>(count, MAXDWORD));
      DWORD read = 0;
      if (!ReadFile(file_, bytes, piece, &read, &at) || read == 0) return false;  // read == 0: the file shrank
      bytes += read;
      position += read;
      count -= read;
    }
    return true;
  }
  uint64_t Size() const override { return size_; }

 private:
  HANDLE file_;
  uint64_t size_;
};

}  // namespace

std::unique_ptr<pdfassembly::TByteSource> OpenPreviewFile(const std::wstring& path) {
  // Others may go on reading, writing and deleting the file meanwhile; a
  // folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size = {};
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::make_unique<TPreviewFile>(file, uint64_t(size.QuadPart));
}

}  // namespace win32window
