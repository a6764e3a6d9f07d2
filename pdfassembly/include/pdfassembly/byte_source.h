// SPDX-License-Identifier: MIT
// Bytes read at any position: what the JPEG reader reads through, so that it
// knows nothing of files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pdfassembly {

// Bytes read at any position. A read that would reach past the end fails.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Copies count bytes from position to out; false when they cannot all be read.
  [[nodiscard]] virtual bool ReadAt(uint64_t position, void* out, size_t count) const = 0;
  // The number of bytes.
  virtual uint64_t Size() const = 0;
  // The position of the first byte at or after position that is not zero, or
  // Size() when there is none. This reads piece by piece; a source that can
  // skip zeros without reading them (the holes of a sparse file) does so.
  virtual uint64_t EndOfZeros(uint64_t position) const;
};

// Bytes already in memory.
class TMemoryBytes final : public TByteSource {
 public:
  TMemoryBytes(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool ReadAt(uint64_t position, void* out, size_t count) const override;
  uint64_t Size() const override { return size_; }
  uint64_t EndOfZeros(uint64_t position) const override;

 private:
  const uint8_t* data_;
  uint64_t size_;
};

}  // namespace pdfassembly
