// SPDX-License-Identifier: MIT
// Decoding the preview's picture with Windows Imaging Component, streaming from the open file.
#include "preview_decoder.h"

#include <windows.h>

#include <wincodec.h>

#include "platform/win32/handles.h"
#include "platform/win32/utf16.h"
#include "wic_stream.h"
#include "windowlogic/preview_file.h"

namespace win32window {

namespace {

using platform::win32::TComPtr;
using windowlogic::TJpegStream;
using windowlogic::TPixelSize;
using windowlogic::TPreviewPicture;

TPixelSize FrameSize(IWICBitmapFrameDecode* frame) {
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || width > 65535 || height > 65535) return {};
  return {int32_t(width), int32_t(height)};
}

// Windows Imaging Component's JPEG decoder, as the preview uses it.
class TWicJpegDecoder final : public windowlogic::TPreviewDecoder {
 public:
  explicit TWicJpegDecoder(IWICImagingFactory* factory) : factory_(factory) {}

  TPixelSize SizeOf(const TJpegStream& stream) override {
    TOpenFrame open;
    return Open(stream, open) ? FrameSize(open.frame.Get()) : TPixelSize{};
  }

  // The pixels shrunk to fit inside `bound`, as stored (not turned).
  TPreviewPicture Decode(const TJpegStream& stream, TPixelSize bound) override {
    TOpenFrame open;
    if (!Open(stream, open)) return {};
    IWICBitmapFrameDecode* frame = open.frame.Get();
    const TPixelSize fitted = windowlogic::FitInside(FrameSize(frame), bound);
    if (fitted.Empty()) return {};
    // The scaler comes first: a decoder that can shrink while decoding does so.
    TComPtr<IWICBitmapScaler> scaler;
    TComPtr<IWICFormatConverter> converter;
    if (FAILED(factory_->CreateBitmapScaler(scaler.Out())) ||
        FAILED(scaler->Initialize(frame, UINT(fitted.Width), UINT(fitted.Height), WICBitmapInterpolationModeFant)) ||
        FAILED(factory_->CreateFormatConverter(converter.Out())) ||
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

 private:
  // The first frame of a stream and what it is read through, released in
  // the reverse order.
  struct TOpenFrame {
    TComPtr<IStream> stream;
    TComPtr<IWICBitmapDecoder> decoder;
    TComPtr<IWICBitmapFrameDecode> frame;
  };

  // Opens the first frame of `stream` with the JPEG decoder only; false when
  // the decoder refuses it.
  bool Open(const TJpegStream& stream, TOpenFrame& open) {
    open.stream = NewWicStream(stream);
    return SUCCEEDED(factory_->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, open.decoder.Out())) &&
           SUCCEEDED(open.decoder->Initialize(open.stream.Get(), WICDecodeMetadataCacheOnDemand)) &&
           SUCCEEDED(open.decoder->GetFrame(0, open.frame.Out()));
  }

  IWICImagingFactory* factory_;
};

}  // namespace

TPreviewPicture DecodePreview(const std::wstring& path, TPixelSize bound, const windowlogic::TAbandoned& abandoned) {
  TComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Out()))))
    return {};
  TWicJpegDecoder decoder(factory.Get());
  // The dialog's name as it stands, should it hold a lone surrogate: the
  // platform layer then refuses it, as the conversion does.
  return windowlogic::DecodePreview(windowlogic::OpenPreviewFile(platform::win32::Utf8KeepingLoneSurrogates(path)),
                                    decoder, bound, abandoned);
}

}  // namespace win32window
