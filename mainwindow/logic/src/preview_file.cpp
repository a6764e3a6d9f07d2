// SPDX-License-Identifier: MIT
#include "windowlogic/preview_file.h"

#include <utility>

#include "platform/regular_file.h"

namespace windowlogic {

namespace {

// The open file as the preview reads it, closed when it goes.
class TPreviewFile final : public pdfassembly::TByteSource {
 public:
  explicit TPreviewFile(platform::TRegularFile file) : file_(std::move(file)) {}

  bool ReadAt(uint64_t position, void* out, size_t count) const override {
    if (position > file_.Size() || count > file_.Size() - position) return false;
    const platform::TResult<size_t> read = file_.ReadAt(position, out, count);
    return read && *read == count;  // fewer: the file has shrunk since it was opened
  }
  uint64_t Size() const override { return file_.Size(); }

 private:
  platform::TRegularFile file_;
};

}  // namespace

std::unique_ptr<pdfassembly::TByteSource> OpenPreviewFile(const std::string& path) {
  platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path, platform::TOpenMode::LookOnly);
  if (!file) return nullptr;
  return std::make_unique<TPreviewFile>(std::move(*file));
}

}  // namespace windowlogic
