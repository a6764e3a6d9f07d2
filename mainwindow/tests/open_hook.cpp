#include "open_hook.h"

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "interpose.h"

namespace {

struct THook {
  QByteArray path;
  std::function<void()> hook;
};

std::mutex hookMutex;
std::shared_ptr<THook> currentHook;

std::shared_ptr<THook> Hook() {
  std::lock_guard lock(hookMutex);
  return currentHook;
}

}  // namespace

TOpenHook::TOpenHook(QByteArray path, std::function<void()> hook) {
  std::lock_guard lock(hookMutex);
  currentHook = std::make_shared<THook>(THook{std::move(path), std::move(hook)});
}

TOpenHook::~TOpenHook() {
  std::lock_guard lock(hookMutex);
  currentHook.reset();
}

struct TGate::TState {
  std::mutex mutex;
  std::condition_variable opened;
  bool isOpen = false;
  std::atomic<bool> reached = false;
};

TGate::TGate() : state_(std::make_shared<TState>()) {}

bool TGate::Pass(int limitMs) {
  TState& s = *state_;
  std::unique_lock lock(s.mutex);
  s.reached = true;
  return s.opened.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return s.isOpen; });
}

void TGate::Open() {
  TState& s = *state_;
  std::lock_guard lock(s.mutex);
  s.isOpen = true;
  s.opened.notify_all();
}

bool TGate::Reached() const { return state_->reached; }

namespace {

void BeforeOpening(const char* path) {
  if (const std::shared_ptr<THook> hook = Hook(); hook && path != nullptr && hook->path == path) hook->hook();
}

}  // namespace

// Every opening by a path that does not depend on a folder descriptor is
// watched before it is passed on.
int InterposedOpen(const interpose::TOpening& opening) {
  if (!opening.RelativeToFolder() || opening.Folder == AT_FDCWD ||
      (opening.Path != nullptr && opening.Path[0] == '/'))
    BeforeOpening(opening.Path);
  return interpose::PassOn(opening);
}
