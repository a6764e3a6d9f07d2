// SPDX-License-Identifier: MIT
// The document's file stream: the writers' bytes handed to the platform
// layer's output, which appends each image's data from its file.
#include "file_output.h"

namespace pdfassembly {

bool TFileOutputStream::Flush() { return Good() && Note(output_.Flush()); }

bool TFileOutputStream::PutBytes(const char* data, size_t size) { return Note(output_.Write(data, size)); }

bool TFileOutputStream::PutFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count) {
  return Note(output_.Append(file, offset, count));
}

bool TFileOutputStream::Note(const platform::TResult<void>& result) {
  if (result) return true;
  failure_ = result.Failure();
  Fail();
  return false;
}

}  // namespace pdfassembly
