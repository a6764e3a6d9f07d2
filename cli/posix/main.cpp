// The program's entry point on POSIX systems: the arguments arrive as bytes,
// which are the file names themselves.
#include <sys/resource.h>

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

}  // namespace

int main(int argc, char* argv[]) {
  RaiseOpenFileLimit();
  return cli::RunCommandLine({argv + 1, argv + argc});
}
