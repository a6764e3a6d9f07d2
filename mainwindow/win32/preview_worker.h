// SPDX-License-Identifier: MIT
// The thread that decodes pictures for the open dialog's preview pane, so that
// the dialog never waits for a decode: windowlogic's TLatestRequestWorker, with
// COM on its thread and each picture posted to the pane's window. Only the
// latest request counts; the picture of one no longer the latest is never
// posted.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>

#include "preview_decoder.h"
#include "windowlogic/latest_request_worker.h"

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
  // No request made so far is posted any more, from the moment this returns.
  void DropAll() { worker_.DropAll(); }
  // True while `request` is the latest and not dropped.
  bool IsLatest(uint64_t request) const { return worker_.IsLatest(request); }
  // The decoder the thread runs: DecodePreview, unless a test holds it up.
  void SetDecoder(TDecoder decoder);

 private:
  TPreviewWorker();
  TDecoder Decoder();

  std::mutex decoderMutex_;
  TDecoder decoder_;
  windowlogic::TLatestRequestWorker worker_;
};

}  // namespace win32window
