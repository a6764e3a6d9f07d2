// SPDX-License-Identifier: MIT
// Choosing what the preview decodes (the EXIF thumbnail or the photo) and turning it.
#include "windowlogic/preview_decode.h"

#include <algorithm>
#include <utility>

namespace windowlogic {

namespace {

// FF D8 FF: the start-of-image marker and the start of the next marker.
bool StartsAsJpeg(const pdfassembly::TByteSource& file) {
  uint8_t head[3] = {};
  return file.ReadAt(0, head, sizeof head) && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

// The photo's own pixel size, only to judge its thumbnail by: the frame
// header's, or the decoder's where the library's reader found none it takes.
TPixelSize PhotoSize(const pdfassembly::TJpegHeader& header, TPreviewDecoder& decoder, const TJpegStream& photo) {
  if (header.Width && header.Height) return {*header.Width, *header.Height};
  return decoder.SizeOf(photo);
}

}  // namespace

size_t TJpegStream::Read(uint64_t position, void* out, size_t count) const {
  if (abandoned_() || position >= length_) return 0;
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, length_ - position));
  return file_.ReadAt(start_ + position, out, wanted) ? wanted : 0;
}

TPreviewPicture DecodePreview(platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> opened,
                              TPreviewDecoder& decoder, TPixelSize bound, const TAbandoned& abandoned) {
  if (!opened || !*opened || abandoned() || !StartsAsJpeg(**opened)) return {};
  const std::unique_ptr<pdfassembly::TByteSource> file = std::move(*opened);
  // The same reading of the header as the conversion's, so that the preview
  // shows what the page will.
  const pdfassembly::TJpegHeader header = pdfassembly::ReadJpegHeader(*file);
  const TJpegStream photo(*file, 0, file->Size(), abandoned);

  if (header.Thumbnail && !abandoned()) {
    const TJpegStream thumbnail(*file, header.Thumbnail->Offset, header.Thumbnail->Length, abandoned);
    if (ThumbnailStandsIn(decoder.SizeOf(thumbnail), PhotoSize(header, decoder, photo))) {
      TPreviewPicture shown = decoder.Decode(thumbnail, bound);
      if (abandoned()) return {};
      if (!shown.Empty()) return Turned(std::move(shown), header.Orientation);
    }
  }
  if (abandoned()) return {};
  TPreviewPicture picture = decoder.Decode(photo, bound);
  if (abandoned()) return {};  // cut short: only part of the picture
  return Turned(std::move(picture), header.Orientation);
}

}  // namespace windowlogic
