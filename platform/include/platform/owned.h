// SPDX-License-Identifier: MIT
// The one owner of the system's resources: an open file, a folder listing, a
// search, memory the system allocated, a COM object. Each kind is this
// template with a closer that says what none is and how it is given back.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/result.h"

namespace platform {

// Owns one resource and gives it back when it goes away. Moving hands the
// resource over; the moved-from owner holds none. TCloser gives:
//   using TValue = ...;                  what the system hands out
//   static TValue None();                the value that stands for none
//   static bool Valid(TValue value);     whether value is a resource
//   static bool Close(TValue value);     gives it back; false, with the
//                                        system's error left, when that fails
template <typename TCloser>
class TOwned {
 public:
  using TValue = typename TCloser::TValue;

  TOwned() = default;
  explicit TOwned(TValue value) : value_(value) {}
  TOwned(TOwned&& other) noexcept : value_(std::exchange(other.value_, TCloser::None())) {}
  TOwned& operator=(TOwned&& other) noexcept {
    if (this != &other) {
      Reset();
      value_ = std::exchange(other.value_, TCloser::None());
    }
    return *this;
  }
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;
  ~TOwned() { Reset(); }

  TValue Get() const { return value_; }
  bool IsOpen() const { return TCloser::Valid(value_); }
  // For pointer resources: the object itself.
  TValue operator->() const requires std::is_pointer_v<TValue> { return value_; }

  // Gives the resource back now, and says whether that failed (a file's last
  // write may fail only here); it is given back either way.
  [[nodiscard]] TResult<void> Close() {
    if (!IsOpen()) return {};
    if (TCloser::Close(std::exchange(value_, TCloser::None()))) return {};
    return LastSystemFailure();
  }
  // Gives the resource back, if any, and does not ask how that went.
  void Reset() noexcept {
    if (IsOpen()) (void)TCloser::Close(std::exchange(value_, TCloser::None()));
  }
  // Where a call that hands out a new resource through a pointer puts it;
  // what was held before is given back first.
  TValue* Out() {
    Reset();
    return &value_;
  }

 private:
  TValue value_ = TCloser::None();
};

}  // namespace platform
