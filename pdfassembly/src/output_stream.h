// SPDX-License-Identifier: MIT
// Byte destinations for the document: a 64-bit position and a failure that sticks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace pdfassembly {

// Where the document's bytes go. Every write is checked; after the first failure
// nothing more is written and every further call answers false, so a writer may
// check once per object instead of once per line.
class TOutputStream {
 public:
  virtual ~TOutputStream() = default;

  // Appends bytes; false when they could not all be written.
  bool Write(std::string_view bytes);
  // Appends exactly count bytes of the open file, from its offset offset;
  // false when the file holds fewer bytes or the write fails. The stream may
  // take them later, or never read them at all (see platform::TOutputFile).
  bool AppendFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count);
  // Offset of the next byte to be written, counted from the first byte.
  uint64_t Position() const { return position_; }
  // False once any write or copy has failed.
  bool Good() const { return good_; }
  // Marks the stream failed, for errors found outside the stream itself.
  void Fail() { good_ = false; }

 protected:
  virtual bool PutBytes(const char* data, size_t size) = 0;
  virtual bool PutFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count) = 0;

 private:
  uint64_t position_ = 0;
  bool good_ = true;
};

// An output stream that keeps everything in memory.
class TMemoryStream final : public TOutputStream {
 public:
  const std::string& Bytes() const { return bytes_; }

 protected:
  bool PutBytes(const char* data, size_t size) override;
  bool PutFileBytes(platform::TFileHandle file, uint64_t offset, uint64_t count) override;

 private:
  std::string bytes_;
};

}  // namespace pdfassembly
