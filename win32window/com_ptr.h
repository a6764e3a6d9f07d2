// SPDX-License-Identifier: MIT
// A COM interface pointer released when it goes.
#pragma once

namespace win32window {

template <typename T>
class TComPtr {
 public:
  TComPtr() = default;
  // Takes over `pointer` (one reference) without adding one.
  explicit TComPtr(T* pointer) : pointer_(pointer) {}
  ~TComPtr() {
    if (pointer_) pointer_->Release();
  }
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  // Where a call that hands out a reference puts it; the pointer must be empty.
  T** Out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

}  // namespace win32window
