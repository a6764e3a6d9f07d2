// File identity on Windows: the volume's serial number and the file's id,
// asked of an open handle, which covers every spelling of a name (case, 8.3
// short names, hard links, \\?\ and UNC forms, links and junctions followed).
// The C library's stat gives no inode number here (st_ino is always 0), so it
// cannot tell files apart.
#include "file_identity.h"

#include <windows.h>

#include <cstring>
#include <optional>

#include "system_files.h"

namespace cli {
namespace {

struct TFileIdentity {
  ULONGLONG Volume = 0;
  FILE_ID_128 File{};
};

// The identity of the file at path, when it can be opened to ask.
std::optional<TFileIdentity> IdentityOf(const std::string& path) {
  // No access asked, every kind of sharing allowed: only the attributes are
  // read, and nobody else's use of the file is disturbed. A folder opens too.
  const TOwnedHandle file(CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsOpen()) return std::nullopt;
  FILE_ID_INFO id{};
  if (GetFileInformationByHandleEx(file.Get(), FileIdInfo, &id, sizeof id)) {
    return TFileIdentity{id.VolumeSerialNumber, id.FileId};
  }
  // File systems without 128-bit ids (and older systems) give the 64-bit index.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
  TFileIdentity identity{info.dwVolumeSerialNumber, {}};
  const ULONGLONG index = (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  std::memcpy(identity.File.Identifier, &index, sizeof index);
  return identity;
}

}  // namespace

bool SameFile(const std::string& first, const std::string& second) {
  const std::optional<TFileIdentity> one = IdentityOf(first);
  const std::optional<TFileIdentity> other = IdentityOf(second);
  return one && other && one->Volume == other->Volume &&
         std::memcmp(one->File.Identifier, other->File.Identifier, sizeof one->File.Identifier) == 0;
}

}  // namespace cli
