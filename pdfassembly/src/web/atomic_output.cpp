// SPDX-License-Identifier: MIT
// The output in a browser: a sink of text and slices of the picked files,
// offered as the document only once it is complete.
#include "atomic_output.h"

#include <utility>

#include "platform/owned_file.h"
#include "platform/web/web_files.h"
#include "run_failures.h"

namespace pdfassembly {

using platform::SystemFailure;
using platform::TResult;

// Nothing stands at a document's name before it is made: each run's sink is
// new, and the engine takes it once it is complete.
struct TAtomicOutput::TState {
  TResult<void> Commit(const std::atomic<bool>* stopRequested);
  TResult<void> Undo();

  platform::TOwnedFile File;  // the sink
  std::optional<platform::TFileSnapshot> Replaced;
  bool Undoable = false;  // a sink replaces nothing: there is nothing to keep for an undo
};

TResult<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath) {
  const int sink = WebCreateSink(outputPath.c_str());
  if (sink < 0) return SystemFailure(-sink);
  auto state = std::make_unique<TState>();
  state->File = platform::TOwnedFile(sink);
  return TAtomicOutput(std::move(state));
}

TResult<std::string> TAtomicOutput::GuardReplacement(const TReplaceCondition&) { return std::string(); }

TResult<void> TAtomicOutput::TState::Commit(const std::atomic<bool>* stopRequested) {
  if (StopAsked(stopRequested)) return Interrupted();
  if (const int finished = WebFinishSink(static_cast<int>(File.Get())); finished < 0) {
    return SystemFailure(-finished);
  }
  return {};
}

// Taking the document back: the engine discards a sink it does not offer.
TResult<void> TAtomicOutput::TState::Undo() {
  const int closed = WebDiscardDocument(static_cast<int>(File.Get()));
  if (closed < 0) return SystemFailure(-closed);
  return {};
}

}  // namespace pdfassembly

// The members that only hand on to TState.
#include "atomic_output_forwarding.h"
