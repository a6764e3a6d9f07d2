// The JPEG header search: from the start-of-image marker through the marker
// segments to the first baseline or progressive frame header.
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "exif_orientation.h"
#include "frame_kinds.h"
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
  // The position of the first byte at or after position that is not zero, or
  // the size when there is none.
  uint64_t EndOfZeros(uint64_t position) const {
    if (position >= size_) return size_;
    return static_cast<uint64_t>(
        std::find_if(data_ + position, data_ + size_, [](uint8_t b) { return b != 0; }) - data_);
  }

 private:
  const uint8_t* data_;
  uint64_t size_;
};

// A file read at any position through a window of one block: the first block
// is read at once; a read outside the window moves the window there with one
// read. A read past the end fails; a failed read leaves its errno in Error().
// The end is the size the file had when it was opened, since exactly that many
// bytes are copied: a file that reads more than its size says (a pseudo-file
// such as /proc/PID/cmdline says 0 bytes) must not pass on bytes never copied.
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
  // The position of the first byte at or after position that is not zero, or
  // the end of the file when there is none. Holes of a sparse file are jumped
  // over without reading them; written zeros are read in big pieces.
  uint64_t EndOfZeros(uint64_t position) const {
    // Within the block already read, and at its end when the file ends there.
    if (position >= start_ && position - start_ <= filled_) {
      const uint8_t* begin = block_.data() + (position - start_);
      const uint8_t* end = block_.data() + filled_;
      const uint8_t* found = std::find_if(begin, end, [](uint8_t b) { return b != 0; });
      if (found != end || filled_ < block_.size()) return start_ + static_cast<uint64_t>(found - block_.data());
      position = start_ + filled_;
    }
    std::unique_ptr<uint8_t[]> piece(new uint8_t[kZeroScanPieceSize]);
    for (;;) {
      if (position >= file_.Size()) return position;
      const std::optional<uint64_t> data = NextDataAt(file_.Descriptor(), position);
      if (!data) return std::max(position, file_.Size());  // a hole to the end
      position = *data;
      const size_t count = BytesBefore(kZeroScanPieceSize, position);
      const ssize_t n = ReadFully(file_.Descriptor(), piece.get(), count, position);
      if (n <= 0) {
        if (n < 0) error_ = errno;
        return position;
      }
      const uint8_t* begin = piece.get();
      const uint8_t* end = begin + n;
      const uint8_t* found = std::find_if(begin, end, [](uint8_t b) { return b != 0; });
      if (found != end) return position + static_cast<uint64_t>(found - begin);
      position += static_cast<uint64_t>(n);
    }
  }
  int Error() const { return error_; }

 private:
  // Zeros are looked through in pieces this big: a run of written zeros costs
  // a read per piece instead of one per block.
  static constexpr size_t kZeroScanPieceSize = 256 * 1024;

  bool Holds(uint64_t position, size_t count) const {
    return position >= start_ && position - start_ <= filled_ && count <= filled_ - (position - start_);
  }
  // count, or fewer so as not to reach past the file's size.
  size_t BytesBefore(size_t count, uint64_t position) const {
    if (position >= file_.Size()) return 0;
    return static_cast<size_t>(std::min<uint64_t>(count, file_.Size() - position));
  }
  void Fill(uint64_t position) const {
    const size_t count = BytesBefore(block_.size(), position);
    ssize_t n = count == 0 ? 0 : ReadFully(file_.Descriptor(), block_.data(), count, position);
    if (n < 0) error_ = errno;
    start_ = position;
    filled_ = n > 0 ? static_cast<size_t>(n) : 0;
  }

  const TInputFile& file_;
  // Left uninitialised: only the filled_ bytes read from the file are used.
  mutable std::array<uint8_t, kProbeBlockSize> block_;
  mutable uint64_t start_ = 0;
  mutable size_t filled_ = 0;
  mutable int error_ = 0;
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

// The search ended without an accepted frame header. When it passed a frame
// header of a kind this program does not embed, that is the reason.
TProbeOutcome Ended(TProbeOutcome outcome, TProbeVerdict verdict) {
  outcome.Verdict = outcome.FrameMarker != 0 ? TProbeVerdict::UnacceptedFrame : verdict;
  return outcome;
}

// Four zero bytes at a marker's place read as marker 0 with length 0, which
// steps two bytes on; through a run of zeros from start to end (the first byte
// that is not zero) the search would go two bytes at a time. This gives the
// position where it would come out, in one step: the first one, counted in
// steps of two from start, with fewer than four zeros left.
uint64_t PastZeroRun(uint64_t start, uint64_t end) { return start + 2 * ((end - start - 4) / 2 + 1); }

// Reads the frame header whose marker ends just before position: the sample
// precision, the height, the width and the component count. Height and Width
// are written as soon as they are read.
template <typename Bytes>
TProbeOutcome ReadFrameHeader(const Bytes& bytes, uint64_t position, TProbeOutcome outcome,
                              int32_t& Width, int32_t& Height, bool& IsCmyk) {
  position += 2;  // the segment length
  uint8_t precision;
  uint16_t height, width;
  uint8_t components;
  if (!bytes.ReadAt(position, &precision, 1) || !ReadWord(bytes, position + 1, height)) {
    return Ended(outcome, TProbeVerdict::CutShort);
  }
  Height = height;
  if (!ReadWord(bytes, position + 3, width)) return Ended(outcome, TProbeVerdict::CutShort);
  Width = width;
  if (!bytes.ReadAt(position + 5, &components, 1)) return Ended(outcome, TProbeVerdict::CutShort);
  outcome.Precision = precision;
  outcome.Components = components;
  // Readers show only 8-bit DCT data, and a page needs both sides.
  if (precision != 8) outcome.Verdict = TProbeVerdict::SamplePrecision;
  else if (components != 3 && components != 4) outcome.Verdict = TProbeVerdict::ComponentCount;
  else if (width == 0 || height == 0) outcome.Verdict = TProbeVerdict::ZeroSize;
  else outcome.Verdict = TProbeVerdict::Accepted;
  if (outcome.Verdict == TProbeVerdict::Accepted) IsCmyk = components == 4;
  return outcome;
}

// The search itself. Every 16-bit value read where a marker is expected counts
// as a marker; segments other than the two accepted frame headers, the end of
// the image and fill bytes are stepped over by their length, which may move
// the position back by up to two bytes (lengths 0 and 1). Each pass still
// advances by at least two bytes, so the search ends at the end of the data.
// The first APP1 segment holding EXIF data gives the orientation; later ones
// are not read.
template <typename Bytes>
TProbeOutcome SearchFrameHeader(const Bytes& bytes, int32_t& Width, int32_t& Height, bool& IsCmyk) {
  TProbeOutcome outcome;
  bool exifRead = false;
  uint16_t word;
  if (!ReadWord(bytes, 0, word) || word != kStartOfImage) return Ended(outcome, TProbeVerdict::NotJpeg);
  uint64_t position = 2;
  for (;;) {
    const uint64_t markerPosition = position;
    uint16_t marker;
    if (!ReadWord(bytes, position, marker)) return Ended(outcome, TProbeVerdict::CutShort);
    position += 2;
    if (marker == kBaselineFrame || marker == kProgressiveFrame) {
      return ReadFrameHeader(bytes, position, outcome, Width, Height, IsCmyk);
    }
    if (marker == kFillBytes) return Ended(outcome, TProbeVerdict::FillBytes);
    if (marker == kEndOfImage) return Ended(outcome, TProbeVerdict::EndOfImage);
    // A frame header of a kind not embedded is stepped over like any segment;
    // the first one is the reason when no accepted one follows.
    if (outcome.FrameMarker == 0 && UnacceptedFrameKind(marker) != nullptr) outcome.FrameMarker = marker;
    uint16_t length;
    if (!ReadWord(bytes, position, length)) return Ended(outcome, TProbeVerdict::CutShort);
    if (marker == 0 && length == 0) {
      position = PastZeroRun(markerPosition, bytes.EndOfZeros(markerPosition));
      continue;
    }
    if (marker == kApp1 && !exifRead) {
      std::optional<int32_t> orientation = ExifOrientation(TSegmentDataIn(bytes, position, length));
      exifRead = orientation.has_value();
      if (orientation) outcome.Orientation = *orientation;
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
  return SearchFrameHeader(TMemoryBytes(data, size), Width, Height, IsCmyk).Verdict ==
         TProbeVerdict::Accepted;
}

TProbeOutcome ProbeJpegFile(const TInputFile& file, TJpegInfo& info) {
  TJpegInfo found = info;
  const TFileBytes bytes(file);
  TProbeOutcome outcome = SearchFrameHeader(bytes, found.Width, found.Height, found.IsCmyk);
  if (outcome.Verdict == TProbeVerdict::Accepted) {
    found.Orientation = outcome.Orientation;
    info = found;
  } else if (bytes.Error() != 0) {
    // The data seemed to end because it could not be read.
    outcome.Verdict = TProbeVerdict::ReadFailed;
    outcome.Error = bytes.Error();
  }
  return outcome;
}

bool ReadJpegInfo(const std::string& path, int32_t& Width, int32_t& Height, bool& IsCmyk) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  if (!file) return false;
  return SearchFrameHeader(TFileBytes(*file), Width, Height, IsCmyk).Verdict ==
         TProbeVerdict::Accepted;
}

// The same walk as the check before a conversion, so that a preview and the
// page agree; what it found before any refusal still counts.
int32_t ReadJpegOrientation(const std::string& path) {
  std::optional<TInputFile> file = TInputFile::Open(path);
  if (!file) return 1;
  TJpegInfo info;
  return SearchFrameHeader(TFileBytes(*file), info.Width, info.Height, info.IsCmyk).Orientation;
}

}  // namespace pdfassembly
