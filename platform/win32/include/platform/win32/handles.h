// SPDX-License-Identifier: MIT
// The owners of Windows' own resources (see platform/owned.h): a HANDLE, a
// search FindFirstFileExW began, memory the system allocated for the caller
// to LocalFree, and a COM object's reference.
#pragma once

#include <windows.h>

#include "platform/file_handle.h"
#include "platform/owned.h"

namespace platform::win32 {

// The HANDLE held in the shared handle type, and back.
inline HANDLE NativeHandle(TFileHandle file) { return reinterpret_cast<HANDLE>(file); }
inline TFileHandle FileHandleOf(HANDLE handle) { return reinterpret_cast<TFileHandle>(handle); }

// Calls answer either nullptr or INVALID_HANDLE_VALUE for none, each its own.
struct THandleCloser {
  using TValue = HANDLE;
  static TValue None() { return INVALID_HANDLE_VALUE; }
  static bool Valid(TValue handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static bool Close(TValue handle) { return CloseHandle(handle) != 0; }
};
// A HANDLE of a file, an event, a process or a thread, closed when its owner goes away.
using TOwnedHandle = TOwned<THandleCloser>;

struct TFindCloser {
  using TValue = HANDLE;
  static TValue None() { return INVALID_HANDLE_VALUE; }
  static bool Valid(TValue search) { return search != INVALID_HANDLE_VALUE; }
  static bool Close(TValue search) { return FindClose(search) != 0; }
};
// A search FindFirstFileExW began, ended when its owner goes away.
using TOwnedFindHandle = TOwned<TFindCloser>;

template <typename T>
struct TLocalMemoryFreer {
  using TValue = T*;
  static TValue None() { return nullptr; }
  static bool Valid(TValue memory) { return memory != nullptr; }
  static bool Close(TValue memory) { return LocalFree(memory) == nullptr; }
};
// Memory a call allocated for its caller (FormatMessageW's text, a security
// descriptor), freed when its owner goes away. Out() is where the call puts it.
template <typename T>
using TLocalMemory = TOwned<TLocalMemoryFreer<T>>;

template <typename T>
struct TComReleaser {
  using TValue = T*;
  static TValue None() { return nullptr; }
  static bool Valid(TValue object) { return object != nullptr; }
  static bool Close(TValue object) {
    object->Release();
    return true;
  }
};
// One reference to a COM object, released when its owner goes away; Out() is
// where a call that hands out a new reference puts it.
template <typename T>
using TComPtr = TOwned<TComReleaser<T>>;

}  // namespace platform::win32
