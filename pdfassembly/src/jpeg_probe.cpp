// The JPEG header search: from the start-of-image marker through the marker
// segments to the first baseline or progressive frame header.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "exif_orientation.h"
#include "input_file.h"
#include "jpeg_probe_file.h"
#include "pdfassembly/jpeg_probe.h"

namespace pdfassembly {
namespace {

constexpr uint16_t kStartOfImage = 0xFFD8;
constexpr uint16_t kBaselineFrame = 0xFFC0;     // SOF0
constexpr uint16_t kProgressiveFrame = 0xFFC2;  // SOF2
constexpr uint16_t kEndOfImage = 0xFFD9;
constexpr uint16_t kFillBytes = 0xFFFF;
constexpr uint16_t kApp1 = 0xFFE1;  // EXIF, XMP and other metadata

// The probe reads a file a block at a time: the first block in one call, where
// most headers end, and further blocks only where the search leads beyond it
// (past a camera's metadata and thumbnail, for instance). Measured with the
// benchmark in bench/ on 3,000 small images, 4 KiB costs 3 % less CPU time than
// 16 KiB and 8 % less than 64 KiB (less copied for nothing); 1 KiB gains no more.
constexpr size_t kProbeBlockSize = 4 * 1024;

// Bytes in memory, read at any position; a read past the end fails.
class TMemoryBytes {
 public:
  TMemoryBytes(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}
  bool ReadAt(uint64_t position, void* out, size_t count) const {
    if (position > size_ || count > size_ - position) return false;
    std::memcpy(out, data_ + position, count);
    return true;
  }

 private:
  const uint8_t* data_;
  uint64_t size_;
};

// A file read at any position through a window of one block: the first block
// is read at once; a read outside the window moves the window there with one
// read. A read past the end fails.
class TFileBytes {
 public:
  explicit TFileBytes(const TInputFile& file) : file_(file) { Fill(0); }
  bool ReadAt(uint64_t position, void* out, size_t count) const {
    if (!Holds(position, count)) {
      Fill(position);
      if (!Holds(position, count)) return false;
    }
    std::memcpy(out, block_.data() + (position - start_), count);
    return true;
  }

 private:
  bool Holds(uint64_t position, size_t count) const {
    return position >= start_ && position - start_ <= filled_ && count <= filled_ - (position - start_);
  }
  void Fill(uint64_t position) const {
    ssize_t n = ReadFully(file_.Descriptor(), block_.data(), block_.size(), position);
    start_ = position;
    filled_ = n > 0 ? static_cast<size_t>(n) : 0;
  }

  const TInputFile& file_;
  // Left uninitialised: only the filled_ bytes read from the file are used.
  mutable std::array<uint8_t, kProbeBlockSize> block_;
  mutable uint64_t start_ = 0;
  mutable size_t filled_ = 0;
};

// Reads a big-endian 16-bit value: the bytes as they lie in memory, turned
// around on a little-endian machine.
template <typename Bytes>
bool ReadWord(const Bytes& bytes, uint64_t position, uint16_t& value) {
  uint16_t raw;
  if (!bytes.ReadAt(position, &raw, sizeof raw)) return false;
  value = std::endian::native == std::endian::little ? SwapWord(raw) : raw;
  return true;
}

// The data of the segment whose length bytes lie at lengthPosition.
template <typename Bytes>
class TSegmentDataIn final : public TSegmentData {
 public:
  TSegmentDataIn(const Bytes& bytes, uint64_t lengthPosition, uint16_t length)
      : bytes_(bytes), start_(lengthPosition + 2), size_(length < 2 ? 0 : length - 2) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t position, void* out, size_t count) const override {
    return bytes_.ReadAt(start_ + position, out, count);
  }

 private:
  const Bytes& bytes_;
  uint64_t start_;
  uint64_t size_;
};

// The search itself. Every 16-bit value read where a marker is expected counts
// as a marker; segments other than the two accepted frame headers, the end of
// the image and fill bytes are stepped over by their length, which may move
// the position back by up to two bytes (lengths 0 and 1). Each pass still
// advances by at least two bytes, so the search ends at the end of the data.
// The first APP1 segment holding EXIF data gives the orientation; later ones
// are not read.
template <typename Bytes>
bool SearchFrameHeader(const Bytes& bytes, int32_t& Width, int32_t& Height, bool& IsCmyk,
                       int32_t& Orientation) {
  std::optional<int32_t> exifOrientation;
  Orientation = 1;
  uint16_t word;
  if (!ReadWord(bytes, 0, word) || word != kStartOfImage) return false;
  uint64_t position = 2;
  for (;;) {
    uint16_t marker;
    if (!ReadWord(bytes, position, marker)) return false;
    position += 2;
    if (marker == kBaselineFrame || marker == kProgressiveFrame) {
      position += 2 + 1;  // segment length, sample precision
      uint16_t height, width;
      if (!ReadWord(bytes, position, height)) return false;
      Height = height;
      if (!ReadWord(bytes, position + 2, width)) return false;
      Width = width;
      uint8_t components;
      if (!bytes.ReadAt(position + 4, &components, 1)) return false;
      if (components == 3 || components == 4) {
        IsCmyk = components == 4;
        return true;
      }
      return false;
    }
    if (marker == kFillBytes || marker == kEndOfImage) return false;
    uint16_t length;
    if (!ReadWord(bytes, position, length)) return false;
    if (marker == kApp1 && !exifOrientation) {
      exifOrientation = ExifOrientation(TSegmentDataIn(bytes, position, length));
      if (exifOrientation) Orientation = *exifOrientation;
    }
    // The length counts its own two bytes, which have just been read.
    position += length;
  }
}

}  // namespace

uint16_t SwapWord(uint16_t value) {
  return static_cast<uint16_t>((value << 8) | (value >> 8));
}

bool ReadJpegInfoFromBytes(const uint8_t* data, size_t size, int32_t& Width, int32_t& Height,
                           bool& IsCmyk) {
  int32_t orientation;
  return SearchFrameHeader(TMemoryBytes(data, size), Width, Height, IsCmyk, orientation);
}

bool ProbeJpegFile(const TInputFile& file, TJpegInfo& info) {
  TJpegInfo found = info;
  if (!SearchFrameHeader(TFileBytes(file), found.Width, found.Height, found.IsCmyk,
                         found.Orientation)) {
    return false;
  }
  info = found;
  return true;
}

bool ReadJpegInfo(const std::string& path, int32_t& Width, int32_t& Height, bool& IsCmyk) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  if (!file) return false;
  int32_t orientation;
  return SearchFrameHeader(TFileBytes(*file), Width, Height, IsCmyk, orientation);
}

// The same walk as the check before a conversion, so that a preview and the
// page agree; what it found before any refusal still counts.
int32_t ReadJpegOrientation(const std::string& path) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  if (!file) return 1;
  TJpegInfo info;
  SearchFrameHeader(TFileBytes(*file), info.Width, info.Height, info.IsCmyk, info.Orientation);
  return info.Orientation;
}

}  // namespace pdfassembly
