// SPDX-License-Identifier: MIT
// Whether two looks at files saw one file.
#include "platform/file_identity.h"
#include "platform/path_facts.h"
#include "platform/regular_file.h"

namespace platform {

TSameness CompareFiles(const TFileSnapshot& a, const TFileSnapshot& b) {
  if (a.Identity.Index != b.Identity.Index) return TSameness::Different;
  // Equal indexes can occur on two volumes, so going on needs both exact identities.
  if (!a.Identity.Exact || !b.Identity.Exact) return TSameness::Unknown;
  if (*a.Identity.Exact == *b.Identity.Exact) return TSameness::Same;
  // An overlay mount can show one file under another device: with equal times, 700 and 700 bytes
  // are Same, 700 and 701 Different.
  return a.Size == b.Size && a.Modified == b.Modified ? TSameness::Same : TSameness::Different;
}

bool SameFile(const TFileSnapshot& a, const TFileSnapshot& b) { return CompareFiles(a, b) != TSameness::Different; }

bool SameFile(const TRegularFile& file, const TFileSnapshot& other) {
  const TSameness seen = CompareFiles(file.Snapshot(), other);
  if (seen != TSameness::Unknown) return seen == TSameness::Same;
  const TResult<TFileIdentity> exact = file.ExactIdentity();
  // A failed question counts as the same file, as Unknown does above.
  if (!exact) return true;
  TFileSnapshot asked = file.Snapshot();
  asked.Identity = *exact;
  // Still Unknown, hence true, if other has no exact identity.
  return SameFile(asked, other);
}

bool SameFile(const std::string& first, const std::string& second) {
  const TResult<TPathFacts> one = ReadPathFacts(first);
  // A path whose facts cannot be read matches nothing, not even itself.
  if (!one) return false;
  const TResult<TPathFacts> other = ReadPathFacts(second);
  return other && SameFile(one->Snapshot, other->Snapshot);
}

}  // namespace platform
