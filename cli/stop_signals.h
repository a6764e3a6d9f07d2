// SPDX-License-Identifier: MIT
// Ctrl-C and its kin ask a running conversion to stop instead of killing it.
// Each platform backend's folder (posix/, win32/) gives these.
#pragma once

#include <atomic>

namespace cli {

// While it lives, SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C and
// Ctrl+Break at the console) set the stop flag, which the library checks while
// it writes: it stops soon and leaves the output as it was. The same signal
// again kills at once. Signals ignored when the program started (nohup) stay
// ignored. Only one may live at a time.
class TStopOnSignals {
 public:
  TStopOnSignals();
  ~TStopOnSignals();
  TStopOnSignals(const TStopOnSignals&) = delete;
  TStopOnSignals& operator=(const TStopOnSignals&) = delete;

  const std::atomic<bool>* Flag() const;
  // The signal that asked to stop, or 0.
  int Received() const;
};

// From now on a write into a pipe that nobody reads any more fails, as on a
// full disk, instead of ending the program (SIGPIPE), so that the run can still
// take back a document whose report was lost. Nothing on Windows, where such a
// write only fails.
void FailWritesToBrokenPipes();

// Ends the process as killed by signal (on Windows: with the status
// STATUS_CONTROL_C_EXIT), so that a calling shell sees the interruption (and a
// script's loop stops too).
[[noreturn]] void DieBySignal(int signal);

}  // namespace cli
