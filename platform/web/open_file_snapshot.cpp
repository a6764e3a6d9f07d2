// SPDX-License-Identifier: MIT
// What an open handle of the web backend is: a picked file, or a sink.
#include "platform/open_file_snapshot.h"

#include "platform/web/web_files.h"

namespace platform {

TResult<std::optional<TFileSnapshot>> RegularFileSnapshot(TFileHandle file) {
  web::TWebLook look;
  if (const int looked = WebLook(static_cast<int>(file), &look); looked < 0) return SystemFailure(-looked);
  if (look.Id == 0) return std::optional<TFileSnapshot>();
  return std::optional<TFileSnapshot>(web::SnapshotOf(look));
}

}  // namespace platform
