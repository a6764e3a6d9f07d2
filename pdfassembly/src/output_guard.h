// SPDX-License-Identifier: MIT
// The output's guard: what the document may be written into, and may replace,
// found before anything is written, and the step that puts it in place.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "atomic_output.h"
#include "document_plan.h"
#include "pdfassembly/convert.h"
#include "platform/file_handle.h"
#include "platform/result.h"

namespace pdfassembly {

// Fails when writing into the open file would destroy one of the listed
// photos (standard output appended to one: ">> a.jpg"): "would overwrite the
// listed image PATH". A destination given open is written where it stands:
// there is nothing to create, keep or replace. Where the system cannot tell
// what the file is, the first write fails and says why.
[[nodiscard]] platform::TResult<void> GuardOpenFile(const TDocumentPlan& plan, const std::vector<std::string>& paths,
                                                    platform::TFileHandle file);

// The new, still invisible document for outputPath. Fails when the
// destination cannot take it, when it would replace one of the listed photos
// ("would overwrite the listed image PATH"), or, with onlyDocuments, when the
// file there is no PDF document and not empty (a reason ending in
// kNotReplaced); from then on it replaces only that very file, while it still
// starts so, or, where no file stands, nothing.
[[nodiscard]] platform::TResult<TAtomicOutput> GuardOutput(const std::string& outputPath, const TDocumentPlan& plan,
                                                           const std::vector<std::string>& paths, bool onlyDocuments);

// Puts the written document in place, unless a stop was asked for by now
// (Stopped, "interrupted"). Fails Changed, with a reason ending in
// kNotReplaced, when another file stands at the destination, or the old one
// was rewritten, since the guard: it is kept, as the guard would have kept it.
// With undoable, the file it replaced stays at hand for TakeBackUnlessConfirmed.
[[nodiscard]] platform::TResult<void> PutInPlace(TAtomicOutput& output, const std::atomic<bool>* stopRequested,
                                                 bool undoable);

// After an undoable PutInPlace: hands confirm the report of the document in
// place; where it fails, takes the document back, the output path holding
// again what it held before, and fails with confirm's reason; should the
// document have to stay, or another program have put a file there since
// (which stays), with why.
[[nodiscard]] platform::TResult<void> TakeBackUnlessConfirmed(
    TAtomicOutput& output, const std::function<platform::TResult<void>(const TConvertReport&)>& confirm,
    const TConvertReport& report);

// Marks each unusable image that is the very file at destination's path (a
// second "-o album.pdf *" lists the album among the images) as
// TUnusableKind::IsTheOutput, so that a caller may say why it is there.
void MarkTheOutput(std::vector<TImageProblem>& unusable, const std::vector<std::string>& paths,
                   const TDestination& destination);

}  // namespace pdfassembly
