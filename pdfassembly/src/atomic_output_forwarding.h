// SPDX-License-Identifier: MIT
// The members of TAtomicOutput that only hand on to its system's state, written once.
#pragma once

// Each build's one backend atomic_output.cpp (posix/, win32/, web/) includes this
// at its end, once it has defined TAtomicOutput::TState, of which these use
// File (the document's owner), Replaced, Undoable, Commit and Undo. No other
// file includes it: it defines the members it holds.

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

#include "atomic_output.h"

namespace pdfassembly {

TAtomicOutput::TAtomicOutput(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TAtomicOutput::TAtomicOutput(TAtomicOutput&& other) noexcept = default;
TAtomicOutput::~TAtomicOutput() = default;

platform::TFileHandle TAtomicOutput::Handle() const { return state_->File.Get(); }

const std::optional<platform::TFileSnapshot>& TAtomicOutput::ReplacedFile() const { return state_->Replaced; }

platform::TResult<void> TAtomicOutput::Commit(const std::atomic<bool>* stopRequested, bool undoable) {
  state_->Undoable = undoable;
  return state_->Commit(stopRequested);
}

platform::TResult<void> TAtomicOutput::Undo() { return state_->Undo(); }

}  // namespace pdfassembly
