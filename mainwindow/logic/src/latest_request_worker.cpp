// SPDX-License-Identifier: MIT
// The preview's one thread: running the latest request, abandoning older ones.
#include "windowlogic/latest_request_worker.h"

#include <utility>

namespace windowlogic {

bool TLatestRequestWorker::TTicket::HandOver(const std::function<void()>& handOver) const {
  // Under the lock: Request and DropAll change the latest number only under
  // it, so once either has returned, no result of an older request follows.
  std::lock_guard<std::mutex> lock(worker_.mutex_);
  if (Abandoned()) return false;
  handOver();
  return true;
}

TLatestRequestWorker::TLatestRequestWorker(std::function<void()> threadStarts)
    : threadStarts_(std::move(threadStarts)) {}

TLatestRequestWorker::~TLatestRequestWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    ++latest_;
    waiting_.reset();
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

uint64_t TLatestRequestWorker::Request(TWork work) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread(&TLatestRequestWorker::Run, this);
  const uint64_t number = ++latest_;
  waiting_ = TWaiting{number, std::move(work)};
  wake_.notify_one();
  return number;
}

void TLatestRequestWorker::DropAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++latest_;
  waiting_.reset();
}

void TLatestRequestWorker::Run() {
  if (threadStarts_) threadStarts_();
  for (;;) {
    std::optional<TWaiting> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || waiting_.has_value(); });
      if (ending_) return;
      next = std::move(waiting_);
      waiting_.reset();
    }
    next->Work(TTicket(*this, next->Number));
  }
}

}  // namespace windowlogic
