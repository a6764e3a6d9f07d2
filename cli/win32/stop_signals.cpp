// SPDX-License-Identifier: MIT
// Turning Ctrl+C and Ctrl+Break at the console into the flag the conversion
// checks. The system calls the handler on a thread of its own; the flag is
// atomic, so the conversion sees it at its next check.
#include "stop_signals.h"

#include <windows.h>

#include <csignal>

namespace cli {
namespace {

std::atomic<bool> stopRequested{false};
// SIGINT for Ctrl+C, SIGBREAK for Ctrl+Break (the C library's names for the
// two), or 0.
std::atomic<int> receivedSignal{0};
bool installed = false;

BOOL WINAPI AskToStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    // Closing the console, logging off, shutting down: the system ends the
    // process anyway; the document being written is deleted with it.
    return FALSE;
  }
  // The same key again finds the system's own handler, which ends the
  // process at once. The key is noted before the flag is set, so that a run
  // that sees the flag also knows what stopped it.
  int none = 0;
  if (!receivedSignal.compare_exchange_strong(none, event == CTRL_C_EVENT ? SIGINT : SIGBREAK)) {
    return FALSE;
  }
  stopRequested.store(true);
  return TRUE;
}

}  // namespace

// A program started with Ctrl+C switched off (a new process group) never
// hears it: the system does not call any handler for it then.
TStopOnSignals::TStopOnSignals() {
  stopRequested.store(false);
  receivedSignal.store(0);
  installed = SetConsoleCtrlHandler(AskToStop, TRUE) != 0;
}

TStopOnSignals::~TStopOnSignals() {
  if (installed) SetConsoleCtrlHandler(AskToStop, FALSE);
  installed = false;
}

const std::atomic<bool>* TStopOnSignals::Flag() const { return &stopRequested; }

int TStopOnSignals::Received() const { return receivedSignal.load(); }

// The status Windows gives a console program that Ctrl+C or Ctrl+Break ended,
// whichever of the two it was: a calling script sees the interruption.
void DieBySignal(int) { ExitProcess(STATUS_CONTROL_C_EXIT); }

// A write into a pipe nobody reads fails with ERROR_NO_DATA; nothing ends the program.
void FailWritesToBrokenPipes() {}

}  // namespace cli
