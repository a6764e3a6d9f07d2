// SPDX-License-Identifier: MIT
// Encoding the preview tests' pictures of known colours with Windows Imaging Component.
#include "jpeg_fixture.h"

#include <windows.h>

#include <objbase.h>
#include <wincodec.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/win32/handles.h"

namespace {

using platform::win32::TComPtr;

// Turns a failed HRESULT into an exception naming the step, so a test stops at the call that broke
// and not later on a wrong colour.
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw std::runtime_error(std::string("making a JPEG file failed at ") + what);
}

}  // namespace

std::string QuartersJpeg(int width, int height, bool oneColour, TColour fill) {
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const TColour quarters[] = {kRed, kGreen, kBlue, kYellow};
      // The index is two for the lower half plus one for the right half: in a 4 × 4 picture (3, 0)
      // gives 1, green, and (0, 2) gives 2, blue. With an odd side the right or lower quarters
      // take the extra pixel.
      const TColour colour = oneColour ? fill : quarters[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
      uint8_t* pixel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
      pixel[0] = uint8_t(colour);        // blue
      pixel[1] = uint8_t(colour >> 8);   // green
      pixel[2] = uint8_t(colour >> 16);  // red
    }
  }
  TComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Out())),
        "the factory");
  TComPtr<IStream> stream;
  // TRUE hands the memory to the stream, which frees it with its last reference.
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), "the stream");
  TComPtr<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.Out()), "the encoder");
  Check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "the encoder's start");
  TComPtr<IWICBitmapFrameEncode> frame;
  TComPtr<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.Out(), options.Out()), "the frame");
  PROPBAG2 quality = {};
  quality.pstrName = const_cast<wchar_t*>(L"ImageQuality");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R4;
  value.fltVal = 1.0f;
  options->Write(1, &quality, &value);
  Check(frame->Initialize(options.Get()), "the frame's start");
  Check(frame->SetSize(UINT(width), UINT(height)), "the size");
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), "the pixel format");
  // Rows lie end to end without padding, so the stride is exactly three bytes per pixel.
  Check(frame->WritePixels(UINT(height), UINT(width) * 3, UINT(pixels.size()), pixels.data()), "the pixels");
  // The frame must be committed before the encoder; only after both does the stream hold a
  // finished file.
  Check(frame->Commit(), "the frame's end");
  Check(encoder->Commit(), "the file's end");

  STATSTG stat = {};
  Check(stream->Stat(&stat, STATFLAG_NONAME), "the size of the stream");
  std::string bytes(size_t(stat.cbSize.QuadPart), '\0');
  LARGE_INTEGER start = {};
  // Encoding has moved the stream's position, and Read starts from it, so it goes back to the
  // beginning first.
  Check(stream->Seek(start, STREAM_SEEK_SET, nullptr), "the start of the stream");
  ULONG read = 0;
  Check(stream->Read(bytes.data(), ULONG(bytes.size()), &read), "the bytes");
  bytes.resize(read);
  return bytes;
}

std::string ColourName(TColour colour) {
  const struct {
    TColour colour;
    const char* name;
  } known[] = {{kRed, "red"}, {kGreen, "green"}, {kBlue, "blue"}, {kYellow, "yellow"}};
  for (const auto& k : known) {
    int distance = 0;
    // Sums the differences of the three channels, which forgives the small shifts JPEG makes:
    // 0xF01008 is 15 + 16 + 8 = 39 from red. The known colours are at least 255 apart, so no
    // colour can be within 120 of two, and the order of the list doesn't matter.
    for (int shift : {0, 8, 16}) distance += std::abs(int((colour >> shift) & 0xFF) - int((k.colour >> shift) & 0xFF));
    if (distance < 120) return k.name;
  }
  return "other";
}
