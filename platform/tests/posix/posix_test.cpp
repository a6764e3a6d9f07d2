// SPDX-License-Identifier: MIT
// What POSIX systems add: FIFOs, devices and sockets are refused by the
// opener without waiting for a writer, and each owner closes its descriptor.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/open_file_snapshot.h"
#include "platform/path_facts.h"
#include "platform/posix/owned.h"
#include "platform/regular_file.h"
#include "testsupport/files.h"
#include "testsupport/temp_folder.h"

namespace {

using platform::TFailureKind;
using platform::TRegularFile;
using testsupport::TTempDir;

// A socket bound at path, closed when the object goes.
class TBoundSocket {
 public:
  explicit TBoundSocket(const std::string& path) : socket_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = bind(socket_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  bool Bound() const { return bound_; }

 private:
  platform::posix::TOwnedDescriptor socket_;
  bool bound_ = false;
};

// A FIFO with no writer would hold an opening for reading until one comes: the
// test would hang, not fail, were the opener to wait.
TEST(PosixRegularFile, RefusesFifosDevicesAndSocketsWithoutWaiting) {
  const TTempDir folder;
  ASSERT_EQ(mkfifo((folder / "fifo.jpg").c_str(), 0600), 0);
  const TBoundSocket socket(folder / "socket.jpg");
  ASSERT_TRUE(socket.Bound());
  std::filesystem::create_symlink(folder / "fifo.jpg", folder / "link-to-fifo.jpg");
  const struct {
    std::string Path;
    const char* Reason;
  } cases[] = {
      {folder / "fifo.jpg", "not a regular file (FIFO)"},
      {folder / "link-to-fifo.jpg", "not a regular file (FIFO)"},
      {"/dev/null", "not a regular file (character device)"},
      {folder / "socket.jpg", "not a regular file (socket)"},
  };
  for (const auto& c : cases) {
    const platform::TResult<TRegularFile> opened = TRegularFile::Open(c.Path);
    ASSERT_FALSE(opened) << c.Path;
    EXPECT_EQ(opened.Failure().Kind, TFailureKind::NotRegular) << c.Path;
    EXPECT_EQ(opened.Failure().Reason, c.Reason) << c.Path;
  }
  // Reopen skips the look before opening, yet opens nothing that waits.
  const platform::TResult<TRegularFile> reopened = TRegularFile::Reopen(folder / "fifo.jpg");
  ASSERT_FALSE(reopened);
  EXPECT_EQ(reopened.Failure().Reason, "not a regular file (FIFO)");
}

// A stream handed over may be a file, a pipe or a device: only a file has a snapshot.
TEST(PosixOpenFile, OnlyARegularFileHasASnapshot) {
  const TTempDir folder;
  testsupport::WriteFile(folder / "photo.jpg", "bytes");
  const platform::TResult<TRegularFile> file = TRegularFile::Open(folder / "photo.jpg");
  ASSERT_TRUE(file);
  const platform::TResult<std::optional<platform::TFileSnapshot>> snapshot =
      platform::RegularFileSnapshot(file->Handle());
  ASSERT_TRUE(snapshot);
  ASSERT_TRUE(*snapshot);
  EXPECT_EQ(**snapshot, file->Snapshot());

  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe(ends), 0);
  const platform::posix::TOwnedDescriptor reading(ends[0]), writing(ends[1]);
  const platform::posix::TOwnedDescriptor device(open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (const int fd : {writing.Get(), device.Get()}) {
    const platform::TResult<std::optional<platform::TFileSnapshot>> other = platform::RegularFileSnapshot(fd);
    ASSERT_TRUE(other) << fd;
    EXPECT_FALSE(*other) << fd;
  }
  EXPECT_FALSE(platform::RegularFileSnapshot(-1)) << "a closed descriptor cannot tell";
}

TEST(PosixPathFacts, FollowLinksToFolders) {
  const TTempDir folder;
  std::filesystem::create_directory(folder / "photos");
  std::filesystem::create_directory_symlink(folder / "photos", folder / "link");
  const platform::TResult<platform::TPathFacts> real = platform::ReadPathFacts(folder / "photos");
  const platform::TResult<platform::TPathFacts> link = platform::ReadPathFacts(folder / "link");
  ASSERT_TRUE(real);
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->IsFolder);
  EXPECT_EQ(link->Snapshot.Identity, real->Snapshot.Identity);
}

TEST(PosixOwned, DescriptorsAndListingsAreClosedWhenTheirOwnerGoes) {
  int fd = -1;
  {
    const platform::posix::TOwnedDescriptor file(open("/dev/null", O_RDONLY | O_CLOEXEC));
    fd = file.Get();
    ASSERT_GE(fd, 0);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "descriptor " << fd << " is still open";

  int listingFd = -1;
  {
    const platform::posix::TOwnedFolderListing listing(opendir("/"));
    ASSERT_TRUE(listing.IsOpen());
    listingFd = dirfd(listing.Get());
  }
  EXPECT_EQ(fcntl(listingFd, F_GETFD), -1) << "the listing's descriptor is still open";
}

}  // namespace
