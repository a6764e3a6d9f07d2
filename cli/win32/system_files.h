// File names and handles as the Win32 calls take them.
#pragma once

#include <windows.h>

#include <string>

namespace cli {

// path (UTF-8) as a full UTF-16 name in the \\?\ form, resolved against the
// current folder, so that names longer than 260 characters work too. Device
// names (\\.\, "CON") are left in the form the system gives them.
std::wstring SystemPath(const std::string& path);

// Owns a handle it was given and closes it when it goes.
class TOwnedHandle {
 public:
  explicit TOwnedHandle(HANDLE handle) : handle_(handle) {}
  ~TOwnedHandle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  TOwnedHandle(const TOwnedHandle&) = delete;
  TOwnedHandle& operator=(const TOwnedHandle&) = delete;
  bool IsOpen() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace cli
