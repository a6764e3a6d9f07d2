// SPDX-License-Identifier: MIT
// The one way a call of the platform layer or of the library says that it
// failed: a value, or a failure that carries its kind, the system's error code
// and the words a person reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// What kind of failure it was, for callers that act on it rather than only
// show its reason.
enum class TFailureKind {
  System,      // a call of the system failed; SystemCode says how
  NotRegular,  // a path names something other than a regular file
  Replaced,    // a path named another file by the time it was opened
  Changed,     // a file is no longer as it was when it was checked
  Unreadable,  // a file read from, not the one written, failed; SystemCode says how
  Stopped,     // a stop was asked for before the step
  Refused,     // a rule of the program's own refuses what was asked
};

struct TFailure {
  TFailureKind Kind = TFailureKind::System;
  // The system's error code of the failed call: an errno value on POSIX
  // systems, a Win32 error code on Windows; 0 when no call of the system failed.
  int SystemCode = 0;
  // Why, in words a person reads: "No space left on device", "not a regular
  // file (folder)".
  std::string Reason;
};

// The failure of a system call that answered code, in the system's words.
[[nodiscard]] TFailure SystemFailure(int code);
// The same, with detail after the system's words: "Permission denied (a
// read-only file)".
[[nodiscard]] TFailure SystemFailure(int code, std::string_view detail);
// The failure of the system call that has just failed, from the error it left
// (errno, or GetLastError() on Windows). Each system's backend defines it.
[[nodiscard]] TFailure LastSystemFailure();
// A failure that is no system call's, said in reason.
[[nodiscard]] TFailure Failure(TFailureKind kind, std::string reason);

// A value of type T, or the failure that kept it from being made.
template <typename T>
class [[nodiscard]] TResult {
 public:
  TResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  TResult(TFailure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // The value; only when Ok().
  T& operator*() & { return std::get<0>(state_); }
  const T& operator*() const& { return std::get<0>(state_); }
  T&& operator*() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  // The value, or fallback on a failure.
  T ValueOr(T fallback) const& { return Ok() ? std::get<0>(state_) : std::move(fallback); }

  // Why there is no value; only when !Ok().
  const TFailure& Failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, TFailure> state_;
};

// Success, or the failure of a call that answers nothing else.
template <>
class [[nodiscard]] TResult<void> {
 public:
  TResult() = default;
  TResult(TFailure failure) : failure_(std::move(failure)) {}

  bool Ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // Why it failed; only when !Ok().
  const TFailure& Failure() const { return *failure_; }

 private:
  std::optional<TFailure> failure_;
};

}  // namespace platform
