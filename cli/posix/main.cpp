// SPDX-License-Identifier: MIT
// The program's entry point on POSIX systems: the arguments arrive as bytes,
// which are the file names themselves.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "conversion.h"
#include "messages.h"
#include "platform/result.h"
#include "program.h"

namespace {

// A run holds each checked photo open until its copy, as far as the limit of
// open files leaves room: the soft limit goes up to the hard one, which the
// process may do by itself. Where that fails, the run keeps fewer open.
void RaiseOpenFileLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == files.rlim_max) return;
  files.rlim_cur = files.rlim_max;
  (void)setrlimit(RLIMIT_NOFILE, &files);
}

// A standard stream the program was started without (closed, as by ">&-")
// leaves its number free, and the system gives the lowest free number to the
// next file opened: the spooled copy of a photo read from standard input
// would become standard output, and the document or the report would go
// into it, with success. Each such number is held by /dev/null, opened the
// other way round (standard input for writing, standard output and error for
// reading), so that every use of it still fails, as on a closed stream
// (EBADF), and the run says so as it would. Fails when /dev/null cannot be
// opened.
platform::TResult<void> HoldClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // Every lower number is taken by now, so the opening takes this one.
    const int held = open("/dev/null", (stream == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (held < 0) return platform::LastSystemFailure();
  }
  return {};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const platform::TResult<void> held = HoldClosedStandardStreams(); !held) {
    cli::ReportProblem("/dev/null", "cannot hold the place of a closed standard stream: " + held.Failure().Reason);
    return cli::kExitOutputFailed;
  }
  RaiseOpenFileLimit();
  return cli::RunCommandLine({argv + 1, argv + argc});
}
