// SPDX-License-Identifier: MIT
// Standard input as a photo on Windows: not offered yet. The library opens
// photos denying others write access, which a file still held open for
// writing (FILE_FLAG_DELETE_ON_CLOSE, the way to have it go away) would refuse.
#include "spooled_input.h"

namespace cli {

platform::TResult<std::unique_ptr<TSpooledInput>> SpoolStandardInput(uint64_t) {
  return platform::Failure(platform::TFailureKind::Refused,
                           "on Windows a photo is not read from standard input; save it to a file and name the file");
}

}  // namespace cli
