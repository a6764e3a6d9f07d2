// SPDX-License-Identifier: MIT
// An open file as the JPEG reader's bytes, for a program that opened it.
#include "pdfassembly/file_source.h"

#include <utility>

#include "file_bytes.h"

namespace pdfassembly {
namespace {

// The file and the window it is read through (which refers to the file, so
// the file comes first).
class TOwnedFileBytes final : public TByteSource {
 public:
  explicit TOwnedFileBytes(platform::TRegularFile file)
      : file_(std::move(file)), bytes_(file_, TFileBytes::TFirstRead::FirstBlock) {}
  bool ReadAt(uint64_t position, void* out, size_t count) const override { return bytes_.ReadAt(position, out, count); }
  uint64_t Size() const override { return bytes_.Size(); }
  uint64_t EndOfZeros(uint64_t position) const override { return bytes_.EndOfZeros(position); }

 private:
  platform::TRegularFile file_;
  TFileBytes bytes_;
};

}  // namespace

std::unique_ptr<TByteSource> FileSource(platform::TRegularFile file) {
  return std::make_unique<TOwnedFileBytes>(std::move(file));
}

}  // namespace pdfassembly
