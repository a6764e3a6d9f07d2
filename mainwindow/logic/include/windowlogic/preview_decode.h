// SPDX-License-Identifier: MIT
// How the open dialog's preview turns a highlighted file into the picture it
// shows, the same in either window: only a file that starts as a JPEG file
// does, its header read by the library's own reader (so the picture turns as
// its page will), the EXIF thumbnail where it has the photo's proportions,
// else the photo itself shrunk while decoding. The decoding is the window
// toolkit's (TPreviewDecoder); it reads the open file as it goes, never the
// whole file first, and stops soon once nobody will see its picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "pdfassembly/jpeg_reader.h"
#include "platform/result.h"
#include "windowlogic/preview_geometry.h"
#include "windowlogic/preview_picture.h"

namespace windowlogic {

// Asked while a decode runs; true once nobody will see its picture (the
// highlight has moved on, the dialog has closed).
using TAbandoned = std::function<bool()>;

// One JPEG stream for the decoder: a stretch of the open file (the whole
// photo, or its EXIF thumbnail), read as the decoder asks for it.
class TJpegStream {
 public:
  // The `length` bytes of `file` from `start` on; `abandoned` is asked at
  // every read. Both must outlive the stream.
  TJpegStream(const pdfassembly::TByteSource& file, uint64_t start, uint64_t length, const TAbandoned& abandoned)
      : file_(file), start_(start), length_(length), abandoned_(abandoned) {}

  // The stream's length in bytes.
  uint64_t Size() const { return length_; }
  // Copies up to `count` bytes from `position` in the stream on into `out`
  // and answers how many. 0 at the stream's end, where the file cannot be
  // read, and once the decode is abandoned: the decoder then takes the data
  // as ended and stops with what it has, rather than decoding the rest.
  size_t Read(uint64_t position, void* out, size_t count) const;

 private:
  const pdfassembly::TByteSource& file_;
  uint64_t start_;
  uint64_t length_;
  const TAbandoned& abandoned_;
};

// The window toolkit's JPEG decoder, as the preview uses it. It reads only
// through the stream it is given, and never turns a picture itself.
class TPreviewDecoder {
 public:
  virtual ~TPreviewDecoder() = default;
  // The pixel size of the picture in `stream`, as its header says; empty
  // when the decoder cannot read it.
  virtual TPixelSize SizeOf(const TJpegStream& stream) = 0;
  // The picture in `stream` as stored, shrunk while decoding to fit inside
  // `bound` with its proportions kept; empty when the decoder cannot read it.
  // A stream cut short may give what could be read of it.
  virtual TPreviewPicture Decode(const TJpegStream& stream, TPixelSize bound) = 0;
};

// The picture the preview shows for `file` (OpenPreviewFile's: nothing when
// it could not be opened as a regular file without blocking): turned as its EXIF orientation
// asks and shrunk to fit inside `bound`. Empty for a file that does not start
// as a JPEG file does, one the decoder cannot read, and once `abandoned`
// answers true; it is asked between the steps and at every read.
TPreviewPicture DecodePreview(platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> file,
                              TPreviewDecoder& decoder, TPixelSize bound, const TAbandoned& abandoned);

}  // namespace windowlogic
