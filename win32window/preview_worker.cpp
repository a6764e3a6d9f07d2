// SPDX-License-Identifier: MIT
#include "preview_worker.h"

#include <objbase.h>

#include <thread>

#include "preview_decoder.h"

namespace win32window {

TPreviewWorker& TPreviewWorker::Instance() {
  // Never destroyed: its thread may be inside a decode when the program ends.
  static TPreviewWorker* const worker = new TPreviewWorker;
  return *worker;
}

TPreviewWorker::TPreviewWorker() : decoder_(DecodePreview) {}

uint64_t TPreviewWorker::Request(const std::wstring& path, windowlogic::TPixelSize bound, HWND window, UINT message) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!started_) {
    std::thread(&TPreviewWorker::Run, this).detach();
    started_ = true;
  }
  waiting_ = TRequest{++latest_, path, bound, window, message};
  wake_.notify_one();
  return latest_;
}

void TPreviewWorker::DropAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++latest_;
  waiting_.reset();
}

void TPreviewWorker::SetDecoder(TDecoder decoder) {
  std::lock_guard<std::mutex> lock(mutex_);
  decoder_ = std::move(decoder);
}

void TPreviewWorker::Run() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // Windows Imaging Component is COM
  for (;;) {
    TRequest request;
    TDecoder decoder;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return waiting_.has_value(); });
      request = std::move(*waiting_);
      waiting_.reset();
      decoder = decoder_;
    }
    const uint64_t number = request.Number;
    const auto abandoned = [this, number] {
      std::lock_guard<std::mutex> lock(mutex_);
      return latest_ != number;
    };
    Deliver(request, decoder(request.Path, request.Bound, abandoned));
  }
}

void TPreviewWorker::Deliver(const TRequest& request, TPreviewPicture picture) {
  // Under the lock: once DropAll has returned, nothing more is posted, so the
  // window can take what is already on its way and be sure nothing follows.
  std::lock_guard<std::mutex> lock(mutex_);
  if (request.Number != latest_) return;
  auto* delivered = new TPreviewPicture(std::move(picture));
  if (!PostMessageW(request.Window, request.Message, WPARAM(request.Number), reinterpret_cast<LPARAM>(delivered)))
    delete delivered;
}

}  // namespace win32window
