#include "open_hook.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>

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

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (const std::shared_ptr<THook> hook = Hook(); hook && hook->path == path) hook->hook();
  static const auto next = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  return next(path, flags, mode);
}
