// SPDX-License-Identifier: MIT
// Reading the start of the file a document is about to replace.
#include "replaced_start.h"

#include "platform/file_io.h"
#include "platform/regular_file.h"

namespace pdfassembly {

platform::TResult<std::string> ReadReplacedStart(platform::TFileHandle file, const platform::TFileIdentity& found,
                                                 const platform::TFileIdentity& replaced, size_t count) {
  // Another file took the name since the output was prepared: its bytes say
  // nothing of the file the document would replace.
  if (!(found == replaced)) return platform::ReplacedWhileOpening();
  std::string bytes(count, '\0');
  const platform::TResult<size_t> n = platform::ReadAt(file, 0, bytes.data(), count);
  if (!n) return n.Failure();
  bytes.resize(*n);
  return bytes;
}

platform::TFailure DestinationChanged() {
  return platform::Failure(platform::TFailureKind::Changed, "changed while the document was written");
}

bool StillAsChecked(platform::TFileHandle file, const platform::TFileIdentity& found,
                    const platform::TFileIdentity& checked, const TReplaceCondition& condition) {
  const platform::TResult<std::string> start = ReadReplacedStart(file, found, checked, condition.StartSize);
  return start && condition.Accepts(*start);
}

}  // namespace pdfassembly
