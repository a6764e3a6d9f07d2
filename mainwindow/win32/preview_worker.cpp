// SPDX-License-Identifier: MIT
// The preview's decoding thread on Windows, with COM on it, posting each picture to its pane.
#include "preview_worker.h"

#include <objbase.h>

#include <utility>

namespace win32window {

TPreviewWorker& TPreviewWorker::Instance() {
  // Never destroyed: its thread may be inside a decode when the program ends.
  static TPreviewWorker* const worker = new TPreviewWorker;
  return *worker;
}

// Windows Imaging Component is COM.
TPreviewWorker::TPreviewWorker()
    : decoder_(DecodePreview), worker_([] { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }) {}

uint64_t TPreviewWorker::Request(const std::wstring& path, windowlogic::TPixelSize bound, HWND window, UINT message) {
  return worker_.Request(
      [this, path, bound, window, message](const windowlogic::TLatestRequestWorker::TTicket& ticket) {
        TPreviewPicture picture = Decoder()(path, bound, [&ticket] { return ticket.Abandoned(); });
        // Once DropAll has returned nothing more is posted, so the window can take
        // what is already on its way and be sure nothing follows.
        ticket.HandOver([&] {
          auto* delivered = new TPreviewPicture(std::move(picture));
          if (!PostMessageW(window, message, WPARAM(ticket.Number()), reinterpret_cast<LPARAM>(delivered)))
            delete delivered;
        });
      });
}

void TPreviewWorker::SetDecoder(TDecoder decoder) {
  std::lock_guard<std::mutex> lock(decoderMutex_);
  decoder_ = std::move(decoder);
}

TPreviewWorker::TDecoder TPreviewWorker::Decoder() {
  std::lock_guard<std::mutex> lock(decoderMutex_);
  return decoder_;
}

}  // namespace win32window
