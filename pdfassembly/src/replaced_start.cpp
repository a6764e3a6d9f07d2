// SPDX-License-Identifier: MIT
// Reading the start of the file a document is about to replace.
#include "replaced_start.h"

#include <cerrno>

namespace pdfassembly {

std::optional<std::string> ReadReplacedStart(TFileHandle file, const TFileIdentity& found,
                                             const TFileIdentity& replaced, size_t count, TOpenFailure& failure) {
  // Another file took the name since the output was prepared: its bytes say
  // nothing of the file the document would replace.
  if (!(found == replaced)) {
    failure = {0, TFileKind::Regular, true};
    return std::nullopt;
  }
  std::string bytes(count, '\0');
  const ssize_t n = ReadFully(file, bytes.data(), count, 0);
  if (n < 0) {
    failure = {errno, TFileKind::Regular, false};
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

bool StillAsChecked(TFileHandle file, const TFileIdentity& found, const TFileIdentity& checked,
                    const TReplaceCondition& condition) {
  TOpenFailure failure;
  const std::optional<std::string> start = ReadReplacedStart(file, found, checked, condition.StartSize, failure);
  return start && condition.Accepts(*start);
}

}  // namespace pdfassembly
