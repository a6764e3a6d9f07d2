// SPDX-License-Identifier: MIT
// A gate a worker thread waits at until the test opens it, so that a test can
// look at the window (or a run's states) while the work is held at a known
// step.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

class TGate {
 public:
  // Called by the worker: says it has arrived, then waits until opened.
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    Arrive();
    openSignal_.wait(lock, [this] { return open_; });
  }
  // The same, but going on after limit even when the gate stays shut, so
  // that a test which fails before it opens the gate does not hang its
  // worker; false when the limit ran out.
  bool PassWithin(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    Arrive();
    return openSignal_.wait_for(lock, limit, [this] { return open_; });
  }
  // Called by the test: returns once a worker has arrived.
  void WaitUntilReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    reachedSignal_.wait(lock, [this] { return reached_; });
  }
  // True once a worker has arrived: for a test that keeps its own event loop
  // running while it waits.
  bool Reached() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reached_;
  }
  // Lets the worker (and any later one) through.
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    openSignal_.notify_all();
  }

 private:
  // With the lock held.
  void Arrive() {
    reached_ = true;
    reachedSignal_.notify_all();
  }

  mutable std::mutex mutex_;
  std::condition_variable reachedSignal_, openSignal_;
  bool reached_ = false, open_ = false;
};

}  // namespace testsupport
