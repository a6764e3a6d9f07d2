// SPDX-License-Identifier: MIT
// Whether two looks at files saw one file.
#include "platform/file_identity.h"
#include "platform/path_facts.h"

namespace platform {

bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b) {
  if (a.Identity == b.Identity) return true;
  return a.Identity.Index == b.Identity.Index && a.Identity.IndexHigh == b.Identity.IndexHigh && a.Size == b.Size &&
         a.Modified == b.Modified;
}

bool SameFile(const std::string& first, const std::string& second) {
  const TResult<TPathFacts> one = ReadPathFacts(first);
  if (!one) return false;
  const TResult<TPathFacts> other = ReadPathFacts(second);
  return other && SameFile(one->Snapshot, other->Snapshot);
}

}  // namespace platform
