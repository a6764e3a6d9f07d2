// SPDX-License-Identifier: MIT
// Path facts in a browser: a path names a picked file, never a folder.
#include "platform/path_facts.h"

#include "platform/regular_file.h"

namespace platform {

// A File's date is the page's to show; the library asks only which file it is.
TResult<TPathFacts> ReadPathFacts(const std::string& path, TIdentityAsked) {
  TResult<TRegularFile> file = TRegularFile::Open(path);
  if (!file) return file.Failure();
  TPathFacts facts;
  facts.Snapshot = file->Snapshot();
  return facts;
}

}  // namespace platform
