// SPDX-License-Identifier: MIT
// What the test programs share that define the C library's file calls
// themselves, to watch them or to make them fail at an exact point: finding
// the definition they hide, and one way in for every opening of a file.
//
// A program that links this library has open, open64, openat and openat64
// defined here; each opening goes to the program's own InterposedOpen.
#pragma once

#include <dlfcn.h>
#include <sys/types.h>

namespace interpose {

// The definition of `name` that the program's own hides: the sanitizer
// runtime's or the C library's.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// One opening of a file, as the program asked for it.
struct TOpening {
  enum class TCall { Open, Open64, OpenAt, OpenAt64 };
  TCall Call;
  int Folder;  // AT_FDCWD for open and open64
  const char* Path;
  int Flags;
  mode_t Mode;  // the mode given with O_CREAT or O_TMPFILE; 0 without them

  bool RelativeToFolder() const { return Call == TCall::OpenAt || Call == TCall::OpenAt64; }
};

// Opens as asked, through the hidden definition of the same call.
int PassOn(const TOpening& opening);

}  // namespace interpose

// Calls the hidden definition of the C library function `name`, looked up once.
#define INTERPOSE_CALL_NEXT(name, ...)                              \
  ([&] {                                                            \
    static auto next = ::interpose::Next<decltype(&::name)>(#name); \
    return next(__VA_ARGS__);                                       \
  }())

// Defined by each program that links the library: every opening of a file in
// the program comes here, and answers what the call answers.
int InterposedOpen(const interpose::TOpening& opening);
