// The document's file stream: small texts gathered in a buffer, image data
// copied from file to file inside the kernel where it can be.
#pragma once

#include <memory>

#include "pdfassembly/output_stream.h"

namespace pdfassembly {

// Writes to an open file descriptor it does not own. Texts wait in a buffer
// until it fills, until image data follows, or until Flush.
class TFileOutputStream final : public TOutputStream {
 public:
  explicit TFileOutputStream(int fd);

  // Writes out whatever waits in the buffer; false when that fails or when the
  // stream failed earlier.
  bool Flush();

 protected:
  bool PutBytes(const char* data, size_t size) override;
  bool PutFileBytes(int fd, uint64_t count) override;

 private:
  bool WriteOut(const char* data, size_t size);
  bool CopyInKernel(int fd, uint64_t& copied, uint64_t count);
  bool CopyThroughBuffer(int fd, uint64_t copied, uint64_t count);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
  bool kernelCopyWorks_ = true;
};

}  // namespace pdfassembly
