// SPDX-License-Identifier: MIT
// Writing the planned document into an open file, each image's data appended
// from the file its check saw.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document_plan.h"
#include "pdfassembly/convert.h"
#include "platform/file_handle.h"
#include "platform/result.h"

namespace pdfassembly {

// What the writing tells its caller and heeds while it goes on.
struct TWriteControls {
  // Called after each image's data, when set.
  const std::function<void(const TConvertProgress&)>* OnProgress = nullptr;
  // The writing stops soon once this becomes true, when set.
  const std::atomic<bool>* StopRequested = nullptr;
};

// Writes the planned document into file from where it stands and answers its
// size; documentSize is what progress reports as the whole. Each image's data
// comes from the file its check kept open, or else from a new opening of its
// path (paths[i]) that must find the very file the check saw, unchanged.
// Fails saying why: an image found changed, cut short or unreadable, a stop,
// the failed write.
[[nodiscard]] platform::TResult<uint64_t> WriteDocument(platform::TFileHandle file,
                                                        const std::vector<std::string>& paths, TDocumentPlan& plan,
                                                        const TWriteControls& controls, uint64_t documentSize);

}  // namespace pdfassembly
