// SPDX-License-Identifier: MIT
// The failures any step of a run may answer, in the words a person reads.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace pdfassembly {

// What befell an image whose file changed while it was copied: it held fewer
// bytes than its size said, or it was written meanwhile.
inline constexpr std::string_view kChangedWhileCopied = "changed while it was copied";
// What befell an image found otherwise than its check saw it, before its
// copy or, for a file kept open since its check, once copied.
inline constexpr std::string_view kChangedAfterCheck = "changed after it was checked";
// Why a document past kLargestDocumentSize is refused.
inline constexpr std::string_view kTooLargeReason = "document larger than 9,999,999,999 bytes";
// Why a run stopped that was asked to stop.
inline constexpr std::string_view kInterrupted = "interrupted";

// Whether a stop has been asked for through stopRequested, when given.
[[nodiscard]] inline bool StopAsked(const std::atomic<bool>* stopRequested) {
  return stopRequested != nullptr && stopRequested->load(std::memory_order_relaxed);
}

// The failure of a step that found a stop asked for.
[[nodiscard]] inline platform::TFailure Interrupted() {
  return platform::Failure(platform::TFailureKind::Stopped, std::string(kInterrupted));
}

// The failure of a commit that found the output's folder no longer at its
// path.
[[nodiscard]] inline platform::TFailure FolderMoved(const std::string& folder) {
  return platform::Failure(platform::TFailureKind::Refused,
                           "the folder " + folder + " was moved while the document was written");
}

}  // namespace pdfassembly
