// SPDX-License-Identifier: MIT
// The one thread that does the open dialog's preview work, the same in either
// window, so that the dialog never waits for a decode; only the latest request
// counts. A request still waiting when a newer one comes is dropped unstarted,
// one under way is told it is abandoned (and stops at its next step), and the
// result of a request that is no longer the latest is never handed over. The
// window says what a request does and how its result reaches the window's
// thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace windowlogic {

class TLatestRequestWorker {
 public:
  // What a request's work is given: its number, whether it is abandoned, and
  // the one way to hand its result over.
  class TTicket {
   public:
    // The request's number, as Request answered it.
    uint64_t Number() const { return number_; }
    // True once a newer request has come or every request was dropped.
    bool Abandoned() const { return worker_.latest_ != number_; }
    // Calls `handOver` (which posts the result to the window's thread) unless
    // the request is abandoned, at a moment when no newer request can come
    // and no drop can return; true when it was called.
    bool HandOver(const std::function<void()>& handOver) const;

   private:
    friend class TLatestRequestWorker;
    TTicket(const TLatestRequestWorker& worker, uint64_t number) : worker_(worker), number_(number) {}
    const TLatestRequestWorker& worker_;
    uint64_t number_;
  };
  using TWork = std::function<void(const TTicket& ticket)>;

  // `threadStarts`, when given, runs on the worker's thread before its first
  // work (a system that wants each thread set up, for example).
  explicit TLatestRequestWorker(std::function<void()> threadStarts = {});
  // Abandons the work under way, drops the waiting one and waits for the
  // thread to end.
  ~TLatestRequestWorker();
  TLatestRequestWorker(const TLatestRequestWorker&) = delete;
  TLatestRequestWorker& operator=(const TLatestRequestWorker&) = delete;

  // Asks for `work` to run on the worker's thread, which starts with the
  // first request; answers the request's number. Every request before it is
  // abandoned.
  uint64_t Request(TWork work);
  // Every request made so far is abandoned: once this returns, none of them
  // starts or hands its result over any more.
  void DropAll();
  // True while `request` is the latest and not dropped: the window asks when
  // a result reaches its thread.
  bool IsLatest(uint64_t request) const { return latest_ == request; }

 private:
  struct TWaiting {
    uint64_t Number;
    TWork Work;
  };
  void Run();

  std::function<void()> threadStarts_;
  // Changed only under the lock, read without it by the work under way.
  std::atomic<uint64_t> latest_{0};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<TWaiting> waiting_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace windowlogic
