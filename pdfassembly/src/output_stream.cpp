// SPDX-License-Identifier: MIT
// Byte destinations for the document: a 64-bit position and a failure that sticks.
#include "output_stream.h"

#include "platform/file_io.h"

namespace pdfassembly {

bool TOutputStream::Write(std::string_view bytes) {
  if (!good_) return false;
  if (!PutBytes(bytes.data(), bytes.size())) {
    good_ = false;
    return false;
  }
  // Reached only when PutBytes took the whole piece, so after a failure Position() still marks the
  // end of the last successful write.
  position_ += bytes.size();
  return true;
}

bool TOutputStream::AppendFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count) {
  if (!good_) return false;
  if (!PutFileBytes(file, offset, count)) {
    good_ = false;
    return false;
  }
  position_ += count;
  return true;
}

bool TMemoryStream::PutBytes(const char* data, size_t size) {
  bytes_.append(data, size);
  return true;
}

bool TMemoryStream::PutFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count) {
  size_t start = bytes_.size();
  // Grown first so that ReadAt fills the new tail in place: with 100 bytes held and a count of 20,
  // they land at 100 to 119.
  bytes_.resize(start + count);
  const platform::TResult<size_t> read = platform::ReadAt(file, offset, bytes_.data() + start, count);
  if (read && *read == count) return true;
  // A short read counts as failure too; dropping the tail keeps the size of bytes_ equal to
  // Position().
  bytes_.resize(start);
  return false;
}

}  // namespace pdfassembly
