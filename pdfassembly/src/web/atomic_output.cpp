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
  platform::TOwnedFile Sink;
  std::optional<platform::TFileSnapshot> Replaced;
};

TAtomicOutput::TAtomicOutput(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TAtomicOutput::TAtomicOutput(TAtomicOutput&& other) noexcept = default;
TAtomicOutput::~TAtomicOutput() = default;

TResult<TAtomicOutput> TAtomicOutput::Create(const std::string& outputPath) {
  const int sink = WebCreateSink(outputPath.c_str());
  if (sink < 0) return SystemFailure(-sink);
  auto state = std::make_unique<TState>();
  state->Sink = platform::TOwnedFile(sink);
  return TAtomicOutput(std::move(state));
}

platform::TFileHandle TAtomicOutput::Handle() const { return state_->Sink.Get(); }

const std::optional<platform::TFileSnapshot>& TAtomicOutput::ReplacedFile() const { return state_->Replaced; }

TResult<std::string> TAtomicOutput::GuardReplacement(const TReplaceCondition&) { return std::string(); }

// A sink replaces nothing, so there is nothing to keep for an undo.
TResult<void> TAtomicOutput::Commit(const std::atomic<bool>* stopRequested, bool) {
  if (stopRequested != nullptr && stopRequested->load(std::memory_order_relaxed)) {
    return Interrupted();
  }
  if (const int finished = WebFinishSink(static_cast<int>(state_->Sink.Get())); finished < 0) {
    return SystemFailure(-finished);
  }
  return {};
}

// Taking the document back: the engine discards a sink it does not offer.
TResult<void> TAtomicOutput::Undo() {
  const int closed = WebDiscardDocument(static_cast<int>(state_->Sink.Get()));
  if (closed < 0) return SystemFailure(-closed);
  return {};
}

}  // namespace pdfassembly
