// SPDX-License-Identifier: MIT
// Turning stop signals into a flag the conversion checks.
#include "stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>

namespace cli {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> stopRequested{false};
volatile sig_atomic_t receivedSignal = 0;
std::array<struct sigaction, kStopSignals.size()> previousActions;
std::array<bool, kStopSignals.size()> installed{};

void AskToStop(int signal) {
  receivedSignal = signal;
  stopRequested.store(true);
}

}  // namespace

TStopOnSignals::TStopOnSignals() {
  stopRequested.store(false);
  receivedSignal = 0;
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    struct sigaction current {};
    sigaction(kStopSignals[i], nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the same signal again finds the default action and kills.
    // SA_RESTART: file calls go on rather than failing with EINTR.
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
    installed[i] = sigaction(kStopSignals[i], &action, &previousActions[i]) == 0;
  }
}

TStopOnSignals::~TStopOnSignals() {
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    if (installed[i]) sigaction(kStopSignals[i], &previousActions[i], nullptr);
    installed[i] = false;
  }
}

const std::atomic<bool>* TStopOnSignals::Flag() const { return &stopRequested; }

int TStopOnSignals::Received() const { return receivedSignal; }

void DieBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // should the signal not kill after all
}

void FailWritesToBrokenPipes() {
  // A SIGPIPE ignored since the start (nohup) stays so either way.
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace cli
