// SPDX-License-Identifier: MIT
#include "preview_decoder.h"

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <optional>

#include "pdfassembly/jpeg_reader.h"

namespace win32window {

namespace {

using windowlogic::TPixelSize;

// Larger files are not previewed: the whole file is read into memory.
constexpr uint64_t kLargestFile = uint64_t{512} << 20;
// Read in pieces of this size, so that an abandoned read stops soon.
constexpr DWORD kReadPiece = DWORD{1} << 20;

// A COM interface pointer released when it goes.
template <typename T>
class TComPtr {
 public:
  TComPtr() = default;
  ~TComPtr() {
    if (pointer_) pointer_->Release();
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  T** Out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// An opened file handle closed when it goes.
class TFileHandle {
 public:
  explicit TFileHandle(HANDLE handle) : handle_(handle) {}
  ~TFileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The whole of a regular file, read piece by piece; nothing for a folder, a
// device, a pipe, a file too large to preview, or an abandoned read.
std::optional<std::vector<uint8_t>> RegularFileBytes(const std::wstring& path, const std::function<bool()>& abandoned) {
  // Others may go on reading, writing and deleting the file meanwhile; a
  // folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
  TFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE || GetFileType(file.Get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file.Get(), &size) || uint64_t(size.QuadPart) > kLargestFile) return std::nullopt;
  std::vector<uint8_t> bytes(size_t(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    if (abandoned()) return std::nullopt;
    const DWORD piece = DWORD(std::min<size_t>(kReadPiece, bytes.size() - done));
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, piece, &read, nullptr)) return std::nullopt;
    if (read == 0) break;  // the file shrank meanwhile
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

bool StartsAsJpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The first frame of the JPEG data in `bytes` (which must outlive it), read by
// the JPEG decoder only; nothing when the decoder refuses it.
bool OpenJpegFrame(IWICImagingFactory* factory, const uint8_t* bytes, size_t count, TComPtr<IWICStream>& stream,
                   TComPtr<IWICBitmapDecoder>& decoder, TComPtr<IWICBitmapFrameDecode>& frame) {
  if (count > MAXDWORD) return false;
  if (FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), DWORD(count))) ||
      FAILED(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.Out())) ||
      FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand)) ||
      FAILED(decoder->GetFrame(0, frame.Out())))
    return false;
  return true;
}

TPixelSize FrameSize(IWICBitmapFrameDecode* frame) {
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width > 65535 || height > 65535) return {};
  return {int32_t(width), int32_t(height)};
}

// The pixels of `frame` shrunk to fit inside `bound`, as stored (not turned).
TPreviewPicture DecodeFrame(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, TPixelSize bound) {
  const TPixelSize fitted = windowlogic::FitInside(FrameSize(frame), bound);
  if (fitted.Empty()) return {};
  // The scaler comes first: a decoder that can shrink while decoding does so.
  TComPtr<IWICBitmapScaler> scaler;
  TComPtr<IWICFormatConverter> converter;
  if (FAILED(factory->CreateBitmapScaler(scaler.Out())) ||
      FAILED(scaler->Initialize(frame, UINT(fitted.Width), UINT(fitted.Height), WICBitmapInterpolationModeFant)) ||
      FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(scaler.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom)))
    return {};
  TPreviewPicture picture;
  picture.Size = fitted;
  picture.Pixels.resize(size_t(fitted.Width) * size_t(fitted.Height));
  const UINT stride = UINT(fitted.Width) * 4;
  if (FAILED(converter->CopyPixels(nullptr, stride, UINT(picture.Pixels.size() * 4),
                                   reinterpret_cast<BYTE*>(picture.Pixels.data()))))
    return {};
  return picture;
}

}  // namespace

TPreviewPicture DecodePreview(const std::wstring& path, TPixelSize bound, const std::function<bool()>& abandoned) {
  if (abandoned()) return {};
  const std::optional<std::vector<uint8_t>> bytes = RegularFileBytes(path, abandoned);
  if (!bytes || !StartsAsJpeg(*bytes) || abandoned()) return {};
  // The same reading of the header as the conversion's, so that the preview
  // turns the picture as the page will.
  const pdfassembly::TProbeOutcome header =
      pdfassembly::ReadJpegHeader(pdfassembly::TMemoryBytes(bytes->data(), bytes->size()));

  TComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Out()))))
    return {};
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  const bool pictureOpens = OpenJpegFrame(factory.Get(), bytes->data(), bytes->size(), stream, decoder, frame);

  if (header.Thumbnail) {
    // The picture's own size is known only to judge the thumbnail by.
    TPixelSize fullSize;
    if (header.Width && header.Height) fullSize = {*header.Width, *header.Height};
    else if (pictureOpens) fullSize = FrameSize(frame.Get());
    TComPtr<IWICStream> thumbnailStream;
    TComPtr<IWICBitmapDecoder> thumbnailDecoder;
    TComPtr<IWICBitmapFrameDecode> thumbnailFrame;
    if (OpenJpegFrame(factory.Get(), bytes->data() + header.Thumbnail->Offset, size_t(header.Thumbnail->Length),
                      thumbnailStream, thumbnailDecoder, thumbnailFrame) &&
        windowlogic::ThumbnailStandsIn(FrameSize(thumbnailFrame.Get()), fullSize)) {
      const TPreviewPicture thumbnail = DecodeFrame(factory.Get(), thumbnailFrame.Get(), bound);
      if (!thumbnail.Empty()) return Turned(thumbnail, header.Orientation);
    }
  }
  if (!pictureOpens || abandoned()) return {};
  const TPreviewPicture picture = DecodeFrame(factory.Get(), frame.Get(), bound);
  if (abandoned()) return {};
  return Turned(picture, header.Orientation);
}

}  // namespace win32window
