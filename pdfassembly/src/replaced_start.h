// SPDX-License-Identifier: MIT
// Reading the start of the file a document is about to replace, the same on
// every system once the system has opened it and said which file it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "input_file.h"

namespace pdfassembly {

// What the file a document replaces must still be when the document takes its
// place: the file that was checked, whose first StartSize bytes (fewer if it
// is shorter) Accepts still takes.
struct TReplaceCondition {
  size_t StartSize = 0;
  bool (*Accepts)(std::string_view start) = nullptr;
};

// The first count bytes (fewer if it is shorter) of file, opened at the
// destination and found to be the file found, when that is still the file
// replaced that the output was prepared against. Nothing, with failure set,
// when it is another file by now (Swapped) or cannot be read (the system's
// error code).
std::optional<std::string> ReadReplacedStart(TFileHandle file, const TFileIdentity& found,
                                             const TFileIdentity& replaced, size_t count, TOpenFailure& failure);

// Whether file, opened where the document is about to go and found to be the
// file found, is still the file checked and still starts as condition asks.
bool StillAsChecked(TFileHandle file, const TFileIdentity& found, const TFileIdentity& checked,
                    const TReplaceCondition& condition);

}  // namespace pdfassembly
