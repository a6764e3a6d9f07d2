// SPDX-License-Identifier: MIT
// A conversion run's states as both windows go through them: a conversion of
// the test's own, held at a gate after its first page, and the long-run clock
// passed by the test, so that every order of events is tried on purpose.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "testsupport/gate.h"
#include "windowlogic/run_states.h"

namespace {

using pdfassembly::TConvertProgress;
using pdfassembly::TConvertReport;
using pdfassembly::TConvertResult;
using testsupport::TGate;
using windowlogic::TRunEnding;

enum class TAct { Nothing, Cancel, CloseWindow, EndProgram };

// The result a run answered, or nothing when it failed as stopped.
std::optional<TConvertResult> ResultOf(const platform::TResult<TConvertResult>& finished) {
  if (finished) return *finished;
  EXPECT_EQ(finished.Failure().Kind, platform::TFailureKind::Stopped);
  return std::nullopt;
}

struct TCase {
  const char* what;
  bool clockWhileConverting;  // the clock passes while the first page is held
  TAct act;                   // then the person or the program does this
  bool clockAfterAct;
  bool clockAfterRun;
  bool convertsDespiteStop;  // the stop comes too late: the document is written
  TConvertResult answer;     // what the conversion answers when it runs to its end
  // What the run comes to.
  int progressShown;
  std::optional<TConvertResult> result;
  bool closeAsked;
  TRunEnding ending;  // what the window then does
};

TEST(RunStates, ShowProgressOnlyForALongRunAndEndWithoutAResultOnlyWhenStopped) {
  const TCase cases[] = {
      {"a short run", false, TAct::Nothing, false, false, false, pdfassembly::crSuccess, 0, pdfassembly::crSuccess,
       false, TRunEnding::ShowOutcome},
      {"a long run shows its progress once", true, TAct::Nothing, true, false, false, pdfassembly::crSuccess, 1,
       pdfassembly::crSuccess, false, TRunEnding::ShowOutcome},
      {"the clock passing after the run shows nothing", false, TAct::Nothing, false, true, false,
       pdfassembly::crSuccess, 0, pdfassembly::crSuccess, false, TRunEnding::ShowOutcome},
      {"a run that fails tells its result", false, TAct::Nothing, false, false, false, 2, 0, 2, false,
       TRunEnding::ShowOutcome},
      {"Cancel: no result", true, TAct::Cancel, false, false, false, pdfassembly::crSuccess, 1, std::nullopt, false,
       TRunEnding::Nothing},
      {"Cancel before the clock: no progress shown", false, TAct::Cancel, true, false, false, pdfassembly::crSuccess, 0,
       std::nullopt, false, TRunEnding::Nothing},
      {"Cancel too late to stop the document", false, TAct::Cancel, false, false, true, pdfassembly::crSuccess, 0,
       pdfassembly::crSuccess, false, TRunEnding::ShowOutcome},
      {"closing the window stops the run", false, TAct::CloseWindow, true, false, false, pdfassembly::crSuccess, 0,
       std::nullopt, true, TRunEnding::CloseWindow},
      {"closing the window too late to stop the document closes it without a message", false, TAct::CloseWindow, false,
       false, true, pdfassembly::crSuccess, 0, pdfassembly::crSuccess, true, TRunEnding::CloseWindow},
      {"the program's end stops the run", false, TAct::EndProgram, false, false, false, pdfassembly::crSuccess, 0,
       std::nullopt, false, TRunEnding::Nothing},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TGate gate;
    std::atomic<int> afterProgress{0}, progressed{0}, finished{0};
    std::atomic<bool> convertingThread{false};
    std::function<void()> passClock;
    windowlogic::TConversionRunSeams seams;
    seams.BeforeConverting = [&] { convertingThread = true; };
    seams.AfterProgress = [&](const TConvertProgress&) { ++afterProgress; };
    seams.StartLongRunClock = [&](std::function<void()> passed) { passClock = std::move(passed); };
    seams.Convert = [&](const std::vector<std::string>& paths, const std::string&,
                        const pdfassembly::TConvertOptions& options) {
      TConvertReport report;
      options.OnProgress({1, paths.size(), 1000, 3000});
      gate.Pass();
      if (*options.StopRequested && !c.convertsDespiteStop) {
        report.Result = pdfassembly::crWriteFailed;  // "interrupted"
        return report;
      }
      options.OnProgress({3, paths.size(), 3000, 3000});
      report.Result = c.answer;
      return report;
    };

    windowlogic::TRunStates run({"a.jpg", "b.jpg", "c.jpg"}, "out.pdf", seams);
    EXPECT_EQ(run.LatestProgress().PageCount, 3u);
    int progressShown = 0;
    bool windowTimerAsked = false;
    run.Start([&] { ++progressed; }, [&] { ++finished; });
    run.StartLongRunClock([&](std::chrono::milliseconds, std::function<void()>) { windowTimerAsked = true; },
                          [&] { ++progressShown; });
    EXPECT_FALSE(windowTimerAsked) << "the test's clock stands in for the window's timer";
    ASSERT_TRUE(passClock);

    gate.WaitUntilReached();
    EXPECT_EQ(run.LatestProgress().PagesWritten, 1u);
    EXPECT_FALSE(run.Finished());
    if (c.clockWhileConverting) passClock();
    std::thread opener;
    switch (c.act) {
      case TAct::Nothing: break;
      case TAct::Cancel: run.Stop(); break;
      case TAct::CloseWindow: run.AskToClose(); break;
      case TAct::EndProgram:
        // Finish, below, stops the run itself; the gate opens once it has.
        opener = std::thread([&] {
          while (!run.Stopping()) std::this_thread::yield();
          gate.Open();
        });
        break;
    }
    if (c.clockAfterAct) passClock();
    if (c.act != TAct::EndProgram) {
      gate.Open();
      // The window waits for the conversion's end before it asks for the result.
      while (finished == 0) std::this_thread::yield();
    }
    const platform::TResult<TConvertResult> ended = run.Finish();
    const std::optional<TConvertResult> result = ResultOf(ended);
    if (opener.joinable()) opener.join();
    if (c.clockAfterRun) passClock();

    EXPECT_TRUE(convertingThread);
    EXPECT_EQ(progressShown, c.progressShown);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(run.WindowCloseAsked(), c.closeAsked);
    EXPECT_EQ(windowlogic::EndingOf(run.WindowCloseAsked(), ended), c.ending);
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(finished.load(), 1);
    // Every report reaches the window and the tests alike.
    EXPECT_EQ(progressed.load(), afterProgress.load());
    EXPECT_EQ(progressed.load(), run.LatestProgress().PagesWritten == 3 ? 2 : 1);
  }
}

TEST(RunStates, WithoutATestsClockTheWindowsTimerCountsASecondAndAPassingAfterTheRunDoesNothing) {
  windowlogic::TConversionRunSeams seams;
  seams.Convert = [](const std::vector<std::string>&, const std::string&, const pdfassembly::TConvertOptions&) {
    return TConvertReport{};
  };
  std::function<void()> passTimer;
  std::chrono::milliseconds asked{0};
  int progressShown = 0;
  {
    windowlogic::TRunStates run({"a.jpg"}, "out.pdf", seams);
    run.Start([] {}, [] {});
    run.StartLongRunClock(
        [&](std::chrono::milliseconds after, std::function<void()> passed) {
          asked = after;
          passTimer = std::move(passed);
        },
        [&] { ++progressShown; });
    EXPECT_EQ(ResultOf(run.Finish()), pdfassembly::crSuccess);
  }
  EXPECT_EQ(asked, std::chrono::milliseconds(1000));
  ASSERT_TRUE(passTimer);
  passTimer();  // the run is gone
  EXPECT_EQ(progressShown, 0);
}

}  // namespace
