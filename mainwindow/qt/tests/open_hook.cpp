// SPDX-License-Identifier: MIT
// Watching and holding this program's own openings of one file, on testsupport's interposition.
#include "open_hook.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "testsupport/posix/interpose.h"

namespace {

struct THook {
  QByteArray path;
  std::function<void()> hook;
};

// The descriptor the latest opening of the hooked file gave, until it is
// closed, and the reads made through such descriptors.
std::atomic<int> hookedDescriptor{-1};
std::atomic<int> hookedReads{0};

std::mutex hookMutex;
std::shared_ptr<THook> currentHook;

std::shared_ptr<THook> Hook() {
  std::lock_guard lock(hookMutex);
  return currentHook;
}

}  // namespace

TOpenHook::TOpenHook(QByteArray path, std::function<void()> hook) {
  std::lock_guard lock(hookMutex);
  hookedDescriptor = -1;
  hookedReads = 0;
  currentHook = std::make_shared<THook>(THook{std::move(path), std::move(hook)});
}

int TOpenHook::Reads() { return hookedReads; }

TOpenHook::~TOpenHook() {
  std::lock_guard lock(hookMutex);
  currentHook.reset();
}

namespace {

// Runs the hook before an opening of its file; true when the path is its file.
bool BeforeOpening(const char* path) {
  const std::shared_ptr<THook> hook = Hook();
  if (!hook || path == nullptr || hook->path != path) return false;
  hook->hook();
  return true;
}

int AfterOpening(bool hooked, int fd) {
  if (hooked && fd >= 0) hookedDescriptor = fd;
  return fd;
}

}  // namespace

// Every opening by a path that does not depend on a folder descriptor is
// watched before it is passed on, and the descriptor it gives remembered.
int InterposedOpen(const interpose::TOpening& opening) {
  const bool byPath =
      !opening.RelativeToFolder() || opening.Folder == AT_FDCWD || (opening.Path != nullptr && opening.Path[0] == '/');
  const bool hooked = byPath && BeforeOpening(opening.Path);
  return AfterOpening(hooked, interpose::PassOn(opening));
}

namespace {

// Reads through the hooked file's descriptor are counted, at its position or
// at an offset.
void CountRead(int fd) {
  if (fd >= 0 && fd == hookedDescriptor) ++hookedReads;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size) {
  CountRead(fd);
  return INTERPOSE_CALL_NEXT(read, fd, buffer, size);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
  CountRead(fd);
  return INTERPOSE_CALL_NEXT(pread, fd, buffer, size, offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off64_t offset) {
  CountRead(fd);
  return INTERPOSE_CALL_NEXT(pread64, fd, buffer, size, offset);
}

extern "C" int close(int fd) {
  int expected = fd;
  hookedDescriptor.compare_exchange_strong(expected, -1);
  return INTERPOSE_CALL_NEXT(close, fd);
}
