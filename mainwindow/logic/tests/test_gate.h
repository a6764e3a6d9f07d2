// SPDX-License-Identifier: MIT
// A gate a worker thread waits at until the test opens it, so that a test can
// look at the window (or a run's states) while the work is held at a known
// step. The window tests use it too.
#pragma once

#include <condition_variable>
#include <mutex>

class TGate {
 public:
  // Called by the worker: says it has arrived, then waits until opened.
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    reached_ = true;
    reachedSignal_.notify_all();
    openSignal_.wait(lock, [this] { return open_; });
  }
  // Called by the test: returns once the worker has arrived.
  void WaitUntilReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    reachedSignal_.wait(lock, [this] { return reached_; });
  }
  // Lets the worker (and any later one) through.
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    openSignal_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable reachedSignal_, openSignal_;
  bool reached_ = false, open_ = false;
};
