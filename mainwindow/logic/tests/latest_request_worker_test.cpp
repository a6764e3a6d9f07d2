// SPDX-License-Identifier: MIT
// The preview's worker thread, as both windows use it: work held at a gate
// while the test makes newer requests or drops them, so that each order of
// events is tried on purpose.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/gate.h"
#include "windowlogic/latest_request_worker.h"

namespace {

using testsupport::TGate;
using windowlogic::TLatestRequestWorker;
using TTicket = TLatestRequestWorker::TTicket;

// What the requests' work did, in the order it happened, from any thread.
class TLog {
 public:
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Work named `name` that logs its start, whether it was abandoned by the time
// it ends, and its result if handed over. `held`, when given, holds it after
// its start; `finished`, when given, is passed at its end.
TLatestRequestWorker::TWork Work(TLog& log, const std::string& name, TGate* held = nullptr, TGate* finished = nullptr) {
  return [&log, name, held, finished](const TTicket& ticket) {
    log.Add(name + " starts");
    if (held) held->Pass();
    log.Add(name + (ticket.Abandoned() ? " abandoned" : " goes on"));
    ticket.HandOver([&] { log.Add(name + " handed over"); });
    if (finished) finished->Pass();
  };
}

// A gate that lets its worker through at once and tells when it came.
struct TFinishLine : TGate {
  TFinishLine() { Open(); }
};

TEST(LatestRequestWorker, HandsOverOnlyTheLatestRequestsResultAndNeverStartsOneLeftWaiting) {
  struct Case {
    const char* what;
    bool dropAtTheEnd;  // DropAll while the first is held, after the newer requests
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"the latest wins",
       false,
       {"first starts", "first abandoned", "third starts", "third goes on", "third handed over"}},
      {"a drop leaves nothing", true, {"first starts", "first abandoned"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLog log;
    TGate held;
    // The last work to run; the worker then has nothing left that could.
    TFinishLine finished;
    {
      TLatestRequestWorker worker;
      worker.Request(Work(log, "first", &held, c.dropAtTheEnd ? &finished : nullptr));
      held.WaitUntilReached();
      worker.Request(Work(log, "second"));  // replaced before it starts
      worker.Request(Work(log, "third", nullptr, c.dropAtTheEnd ? nullptr : &finished));
      if (c.dropAtTheEnd) worker.DropAll();
      held.Open();
      finished.WaitUntilReached();
    }
    EXPECT_EQ(log.Lines(), c.log);
  }
}

TEST(LatestRequestWorker, WorkUnderWayIsAbandonedByANewerRequestOrADropAndHandsNothingOver) {
  for (const bool byDrop : {false, true}) {
    SCOPED_TRACE(byDrop ? "by a drop" : "by a newer request");
    TLog log;
    TGate held;
    TFinishLine finished;
    TLatestRequestWorker worker;
    const uint64_t first = worker.Request(Work(log, "first", &held, &finished));
    held.WaitUntilReached();
    EXPECT_TRUE(worker.IsLatest(first));
    if (byDrop) worker.DropAll();
    else worker.Request([](const TTicket&) {});
    EXPECT_FALSE(worker.IsLatest(first));
    held.Open();
    finished.WaitUntilReached();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first starts", "first abandoned"}));
  }
}

TEST(LatestRequestWorker, NumbersEachRequestAnewAndTellsTheLatest) {
  TLatestRequestWorker worker;
  const uint64_t a = worker.Request([](const TTicket&) {});
  const uint64_t b = worker.Request([](const TTicket&) {});
  EXPECT_NE(a, b);
  EXPECT_FALSE(worker.IsLatest(a));
  EXPECT_TRUE(worker.IsLatest(b));
  worker.DropAll();
  EXPECT_FALSE(worker.IsLatest(b));
  const uint64_t c = worker.Request([](const TTicket&) {});
  EXPECT_TRUE(worker.IsLatest(c));
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST(LatestRequestWorker, SetsItsThreadUpOnceBeforeTheFirstWork) {
  TLog log;
  std::thread::id setUpOn, workedOn;
  TFinishLine finished[2];
  TLatestRequestWorker worker([&] {
    setUpOn = std::this_thread::get_id();
    log.Add("set up");
  });
  const char* const names[] = {"first", "second"};
  for (size_t i = 0; i < 2; ++i) {
    worker.Request([&, i](const TTicket&) {
      workedOn = std::this_thread::get_id();
      log.Add(names[i]);
      finished[i].Pass();
    });
    finished[i].WaitUntilReached();
  }
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"set up", "first", "second"}));
  EXPECT_EQ(setUpOn, workedOn);
  EXPECT_NE(workedOn, std::this_thread::get_id());
}

// The worker's end abandons the work under way and waits for it: the work
// here runs until it is abandoned, so a worker that did not tell it would
// never end.
TEST(LatestRequestWorker, EndsByAbandoningTheWorkUnderWay) {
  TLog log;
  TGate held;
  auto worker = std::make_unique<TLatestRequestWorker>();
  worker->Request([&](const TTicket& ticket) {
    held.Pass();
    while (!ticket.Abandoned()) std::this_thread::yield();
    log.Add("abandoned");
  });
  held.WaitUntilReached();
  held.Open();
  worker.reset();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"abandoned"}));
}

TEST(LatestRequestWorker, EndsWithoutEverStartingAThread) { TLatestRequestWorker worker; }

}  // namespace
