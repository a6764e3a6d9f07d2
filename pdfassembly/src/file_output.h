// The document's file stream: texts and small images gathered in a buffer,
// bigger images copied from file to file inside the kernel where it can be.
#pragma once

#include <memory>
#include <vector>

#include "pdfassembly/output_stream.h"

namespace pdfassembly {

// Writes to an open file descriptor it does not own. Texts, and the data of
// small images, wait in a buffer until it fills, until a bigger image's data
// follows, or until Flush.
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
  // The ways of copying image data, fastest first. A way the kernel refuses for
  // this pair of files is not tried again for later images.
  enum class TCopyWay { CopyFileRange, Sendfile, Buffer };
  // What one way of copying came to.
  enum class TCopyOutcome { Done, Refused, Failed };

  bool WriteOut(const char* data, size_t size);
  // Reads a small file's count bytes into the text buffer, after the texts.
  bool BufferFileBytes(int fd, size_t count);
  TCopyOutcome CopyByRange(int fd, uint64_t& copied, uint64_t count);
  TCopyOutcome CopyBySendfile(int fd, uint64_t& copied, uint64_t count);
  bool CopyThroughBuffer(int fd, uint64_t copied, uint64_t count);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  size_t buffered_ = 0;
  uint64_t pageSize_;
  TCopyWay copyWay_ = TCopyWay::CopyFileRange;
  std::vector<char> copyBuffer_;  // allocated at the first copy through a buffer, then kept
};

}  // namespace pdfassembly
