// SPDX-License-Identifier: MIT
// Work run in a child process.
#include "testsupport/posix/child_process.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

// Forks a child, runs the work there and brings the result back through a pipe, so limits and
// dropped privileges end with the child. The preparation, such as the one DiskFullAt makes, runs
// first; if it answers false, the work is skipped and -1500 or a fixed text comes back. A child
// that dies before writing leaves the pipe empty, and -2000 is the answer.
int RunInChild(const std::function<int()>& body, const std::function<bool()>& prepare) {
  int channel[2];
  if (pipe(channel) != 0) return -2000;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    int answer = (!prepare || prepare()) ? body() : -1500;
    (void)!write(channel[1], &answer, sizeof answer);
    _exit(0);
  }
  // Without this close the read below would wait forever on a dead child, because the parent
  // itself would still hold a writing end.
  close(channel[1]);
  int answer = -2000;
  if (read(channel[0], &answer, sizeof answer) != sizeof answer) answer = -2000;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return answer;
}

std::string RunInChildForText(const std::function<std::string()>& body, const std::function<bool()>& prepare) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string answer = (!prepare || prepare()) ? body() : "child could not prepare";
    (void)!write(channel[1], answer.data(), answer.size());
    _exit(0);
  }
  close(channel[1]);
  std::string answer;
  char chunk[4096];
  ssize_t n;
  while ((n = read(channel[0], chunk, sizeof chunk)) > 0) answer.append(chunk, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? answer : "child died";
}

std::function<bool()> DiskFullAt(uint64_t limit) {
  return [limit] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, limit};
    return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
  };
}

int RunWithDiskFullAt(uint64_t limit, const std::function<int()>& body) { return RunInChild(body, DiskFullAt(limit)); }

bool BecomeUnprivileged() {
  if (geteuid() != 0) return true;  // already an ordinary user
  // The user goes last: once it is no longer root, the process may not change its groups.
  return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0;
}

}  // namespace testsupport
