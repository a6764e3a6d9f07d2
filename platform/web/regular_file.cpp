// SPDX-License-Identifier: MIT
// Opening a picked file in a browser: every File the page was given is a
// regular file, as it was when it was picked.
#include "platform/regular_file.h"

#include "platform/web/web_files.h"

namespace platform {

namespace web {

// A File is known by its number in the engine's list; its size and
// lastModified are all a browser tells of it, and a change of either, or of
// its bytes, makes every read of it fail.
TFileSnapshot SnapshotOf(const TWebLook& look) {
  const auto id = static_cast<uint64_t>(look.Id);
  const auto modified = static_cast<int64_t>(look.Modified);
  return {{id, TFileIdentity::TExact{0, id, 0}}, static_cast<uint64_t>(look.Size), modified, modified};
}

}  // namespace web

// No other program holds a picked file open here, whatever the mode.
TResult<TRegularFile> TRegularFile::Open(const std::string& path, TOpenMode) {
  web::TWebLook look;
  const int handle = WebOpenFile(path.c_str(), &look);
  if (handle < 0) return SystemFailure(-handle);
  return TRegularFile(TOwnedFile(handle), web::SnapshotOf(look));
}

TResult<TRegularFile> TRegularFile::Reopen(const std::string& path) { return Open(path); }

TResult<TFileSnapshot> TRegularFile::SnapshotNow() const {
  web::TWebLook look;
  if (const int looked = WebLook(static_cast<int>(Handle()), &look); looked < 0) return SystemFailure(-looked);
  return web::SnapshotOf(look);
}

TResult<TFileIdentity> TRegularFile::ExactIdentity() const { return snapshot_.Identity; }

}  // namespace platform
