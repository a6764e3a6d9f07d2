// SPDX-License-Identifier: MIT
// How many checked photos a run holds open on Windows: all.
#include "kept_inputs.h"

namespace pdfassembly {

// Others may read an open input but not change it, so the copy may read the
// very file the check read; handles are plentiful (millions per process).
TKeptInputs TKeptInputs::ForRun() { return TKeptInputs(UINT64_MAX); }

bool TKeptInputs::MayKeep(const platform::TRegularFile&) const { return below_ != 0; }

bool TKeptInputs::LookShowsChanges() { return true; }

}  // namespace pdfassembly
