// SPDX-License-Identifier: MIT
// The opening calls of the C library, defined in front of it.
#include "testsupport/posix/interpose.h"

#include <fcntl.h>

#include <cstdarg>

namespace interpose {
namespace {

using TOpen = int (*)(const char*, int, ...);
using TOpenAt = int (*)(int, const char*, int, ...);

// The mode argument, which exists only when the flags create a file.
mode_t ModeArgument(int flags, va_list args) {
  // Reading an argument that was not passed is undefined, so the flags decide. O_TMPFILE shares a
  // bit with O_DIRECTORY, hence the comparison with the whole mask: opening a plain directory must
  // not count.
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

}  // namespace

int PassOn(const TOpening& opening) {
  // These locals hide the global functions of the same names, so the switch below reaches the next
  // definitions. Calling the global ones would lead back into InterposedOpen without end.
  static const auto open = Next<TOpen>("open");
  static const auto open64 = Next<TOpen>("open64");
  static const auto openat = Next<TOpenAt>("openat");
  static const auto openat64 = Next<TOpenAt>("openat64");
  switch (opening.Call) {
    case TOpening::TCall::Open: return open(opening.Path, opening.Flags, opening.Mode);
    case TOpening::TCall::Open64: return open64(opening.Path, opening.Flags, opening.Mode);
    case TOpening::TCall::OpenAt: return openat(opening.Folder, opening.Path, opening.Flags, opening.Mode);
    case TOpening::TCall::OpenAt64: return openat64(opening.Folder, opening.Path, opening.Flags, opening.Mode);
  }
  return -1;
}

}  // namespace interpose

using interpose::TOpening;

// A macro, because va_start must stand in the variadic function itself. It declares args and mode
// in the caller's scope, so it fits once in a function.
#define INTERPOSE_MODE(flags, mode)                         \
  va_list args;                                             \
  va_start(args, flags);                                    \
  const mode_t mode = interpose::ModeArgument(flags, args); \
  va_end(args)

extern "C" {

// Control goes from here to the program's InterposedOpen, which may call PassOn to do the real
// opening.
int open(const char* path, int flags, ...) {
  INTERPOSE_MODE(flags, mode);
  return InterposedOpen({TOpening::TCall::Open, AT_FDCWD, path, flags, mode});
}

int open64(const char* path, int flags, ...) {
  INTERPOSE_MODE(flags, mode);
  return InterposedOpen({TOpening::TCall::Open64, AT_FDCWD, path, flags, mode});
}

int openat(int folder, const char* path, int flags, ...) {
  INTERPOSE_MODE(flags, mode);
  return InterposedOpen({TOpening::TCall::OpenAt, folder, path, flags, mode});
}

int openat64(int folder, const char* path, int flags, ...) {
  INTERPOSE_MODE(flags, mode);
  return InterposedOpen({TOpening::TCall::OpenAt64, folder, path, flags, mode});
}

}  // extern "C"
