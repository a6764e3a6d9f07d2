// SPDX-License-Identifier: MIT
// Telling files apart by the identity each system gives them (file_facts.h).
#include "file_identity.h"

#include "file_facts.h"

namespace cli {

bool SameFile(const std::string& first, const std::string& second) {
  std::string reason;
  const std::optional<TFileFacts> one = ReadFileFacts(first, reason);
  const std::optional<TFileFacts> other = ReadFileFacts(second, reason);
  return one && other && one->Identity == other->Identity;
}

}  // namespace cli
