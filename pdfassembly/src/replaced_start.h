// SPDX-License-Identifier: MIT
// Reading the start of the file a document is about to replace, the same on
// every system once the system has opened it and said which file it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/file_identity.h"
#include "platform/result.h"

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
// replaced that the output was prepared against. Fails Replaced when it is
// another file by now, or as the read fails.
[[nodiscard]] platform::TResult<std::string> ReadReplacedStart(platform::TFileHandle file,
                                                               const platform::TFileIdentity& found,
                                                               const platform::TFileIdentity& replaced, size_t count);

// The failure of a guarded commit that found the destination no longer as
// checked: "changed while the document was written".
[[nodiscard]] platform::TFailure DestinationChanged();

// Whether file, opened where the document is about to go and found to be the
// file found, is still the file checked and still starts as condition asks.
[[nodiscard]] bool StillAsChecked(platform::TFileHandle file, const platform::TFileIdentity& found,
                                  const platform::TFileIdentity& checked, const TReplaceCondition& condition);

}  // namespace pdfassembly
