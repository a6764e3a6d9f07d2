// SPDX-License-Identifier: MIT
// The one thread that decodes pictures for the open dialog's preview pane, so
// that the dialog never waits for a decode. Only the latest request counts:
// one not yet started is replaced by the next, and one running gives up at its
// next step; the picture of a request no longer the latest is never delivered.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "preview_decoder.h"

namespace win32window {

class TPreviewWorker {
 public:
  using TDecoder = std::function<TPreviewPicture(const std::wstring& path, windowlogic::TPixelSize bound,
                                                 const std::function<bool()>& abandoned)>;

  // The program's worker; its thread starts with the first request and runs
  // until the program ends.
  static TPreviewWorker& Instance();

  // Asks for the picture of `path` shrunk to fit `bound`. It comes to `window`
  // as `message`, its wParam the request's number (returned here) and its
  // lParam a TPreviewPicture* the window takes over (deletes).
  uint64_t Request(const std::wstring& path, windowlogic::TPixelSize bound, HWND window, UINT message);
  // No request made so far is delivered any more.
  void DropAll();
  // The decoder the thread runs: DecodePreview, unless a test holds it up.
  void SetDecoder(TDecoder decoder);

 private:
  struct TRequest {
    uint64_t Number = 0;
    std::wstring Path;
    windowlogic::TPixelSize Bound;
    HWND Window = nullptr;
    UINT Message = 0;
  };

  TPreviewWorker();
  void Run();
  void Deliver(const TRequest& request, TPreviewPicture picture);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<TRequest> waiting_;
  uint64_t latest_ = 0;
  TDecoder decoder_;
  bool started_ = false;
};

}  // namespace win32window
