// SPDX-License-Identifier: MIT
// Hooks linked into a Windows test build of jpeg-to-pdf-cli.exe (never into
// the shipped program), steered by the environment the test gives it:
//   CLI_TEST_CTRL_C_AFTER_PAGE=N  once page N has been written, Ctrl+C is
//                                 pressed at the program's console
//                                 (GenerateConsoleCtrlEvent), so the run is
//                                 asked to stop while it copies image N + 1;
//   CLI_TEST_CTRL_C_AFTER_RUN=1   Ctrl+C once the document is in place;
//   CLI_TEST_CLOCK_STEP_MS=N      every reading of the program's clock lies
//                                 N ms after the one before, so a run lasts
//                                 as long as a test needs without waiting.
// The system delivers the key on a thread of its own; the hook holds the run
// until the program's handler has set the stop flag, so the moment is the
// same on every run. A console is needed: the test runs the program in one.
//
// The build links the program with --wrap for the library's conversion, so
// that this file sees the run's options (its stop flag) and its progress, and
// for the program's clock.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"

namespace {

using pdfassembly::TConvertOptions;
using pdfassembly::TConvertReport;
using pdfassembly::TDestination;
using TPaths = std::vector<std::string>;

// Exit statuses of a run the hook could not steer.
constexpr UINT kNoConsole = 125;
constexpr UINT kKeyNeverArrived = 124;

// Presses Ctrl+C at the console and waits until the program has taken it.
void PressStopKey(const std::atomic<bool>* stopFlag) {
  if (!stopFlag || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) ExitProcess(kNoConsole);
  // Bounded only so that a lost key ends the test instead of hanging it.
  for (int waited = 0; !stopFlag->load(); ++waited) {
    if (waited == 30000) ExitProcess(kKeyNeverArrived);
    Sleep(1);
  }
}

}  // namespace

TConvertReport RealConvert(const TPaths& paths, const TDestination& output, const TConvertOptions& options) __asm__(
    "__real__ZN11pdfassembly26ConvertJpegsToPdfReportingERKSt6vectorINSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEESaIS6_EERKNS_12TDestinationERKNS_15TConvertOptionsE");

TConvertReport HookedConvert(const TPaths& paths, const TDestination& output, const TConvertOptions& options) __asm__(
    "__wrap__ZN11pdfassembly26ConvertJpegsToPdfReportingERKSt6vectorINSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEESaIS6_EERKNS_12TDestinationERKNS_15TConvertOptionsE");

TConvertReport HookedConvert(const TPaths& paths, const TDestination& output, const TConvertOptions& options) {
  TConvertOptions hooked = options;
  if (const char* page = std::getenv("CLI_TEST_CTRL_C_AFTER_PAGE")) {
    const size_t chosen = static_cast<size_t>(std::atoi(page));
    hooked.OnProgress = [&options, chosen](const pdfassembly::TConvertProgress& progress) {
      if (options.OnProgress) options.OnProgress(progress);
      if (progress.PagesWritten == chosen) PressStopKey(options.StopRequested);
    };
  }
  TConvertReport report = RealConvert(paths, output, hooked);
  if (std::getenv("CLI_TEST_CTRL_C_AFTER_RUN")) PressStopKey(options.StopRequested);
  return report;
}

double HookedClock() __asm__("__wrap__ZN3cli16MonotonicSecondsEv");
double RealClock() __asm__("__real__ZN3cli16MonotonicSecondsEv");

double HookedClock() {
  static const char* step = std::getenv("CLI_TEST_CLOCK_STEP_MS");
  if (!step) return RealClock();
  static long long readings = 0;
  return 1000.0 + static_cast<double>(readings++ * std::atoll(step)) / 1000.0;
}
