// SPDX-License-Identifier: MIT
// How many checked photos a run holds in a browser: all, since a picked file
// held costs no handle of any system.
#include "kept_inputs.h"

namespace pdfassembly {

TKeptInputs TKeptInputs::ForRun() { return TKeptInputs(UINT64_MAX); }

bool TKeptInputs::MayKeep(const platform::TRegularFile&) const { return below_ != 0; }

bool TKeptInputs::LookShowsChanges() { return false; }

}  // namespace pdfassembly
