// SPDX-License-Identifier: MIT
// Running a program as a child process and timing it from start to exit.
#include "timed_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

// Spawns a command, blocks until it is reaped, and takes elapsed and CPU time around that one
// wait. The spawn searches no PATH, so a bare program name must go through the lookup first.
extern char** environ;

namespace bench {

TProcessRun RunTimed(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  std::vector<char*> args;
  // The pointers borrow argv's strings, which outlive the spawn; the cast only satisfies
  // posix_spawn's signature.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  TProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int spawnError = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Nothing was started, so there is nothing to reap and Succeeded stays false.
  if (spawnError != 0) return run;
  int status = 0;
  struct rusage usage {};
  // A signal can interrupt the wait, so it is retried. wait4 reports this child's usage, not a
  // total over earlier runs.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  // A child killed by a signal has no exit status and counts as failed.
  run.Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    struct stat st {};
    // Folders can pass the X_OK test too, hence the regular-file check.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

}  // namespace bench
