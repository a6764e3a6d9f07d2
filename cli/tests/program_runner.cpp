// SPDX-License-Identifier: MIT
// Running the program in a child process.
#include "program_runner.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "testsupport/files.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/temp_folder.h"

extern char** environ;

namespace clitest {
namespace {

using testsupport::TTempDir;

// A Windows program (a cross-built .exe) runs under Wine.
bool IsWindowsProgram(const std::string& program) { return program.ends_with(".exe"); }

// The environment of the child: ours, with a home and data folders of its own
// so that nothing can reach the real ones, and the call's additions, each in
// place of ours of that name.
std::vector<std::string> ChildEnvironment(const TProgramCall& call, const TTempDir& home) {
  std::vector<std::string> entries;
  const std::array<const char*, 5> own = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                          "XDG_RUNTIME_DIR"};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const char* name : own) replaced |= entry.starts_with(std::string(name) + "=");
    for (const std::string& added : call.Environment) {
      const size_t equals = added.find('=');
      replaced |= equals != std::string::npos && entry.starts_with(added.substr(0, equals + 1));
    }
    if (!replaced) entries.push_back(entry);
  }
  for (const char* name : own) entries.push_back(std::string(name) + "=" + home.Path().string());
  // Wine turns the arguments into the wide command line by the locale's
  // character set, and speaks only of real faults.
  if (IsWindowsProgram(call.Program)) {
    entries.insert(entries.end(), {"LC_ALL=C.UTF-8", "WINEDEBUG=-all"});
  }
  entries.insert(entries.end(), call.Environment.begin(), call.Environment.end());
  return entries;
}

// Whether a stream ends nowhere: closed, or (for a Windows program) given an
// invalid handle.
bool Nowhere(TStreamEnd end) { return end == TStreamEnd::Closed || end == TStreamEnd::Invalid; }

// What starts call.Program with its arguments. A Windows program runs under
// Wine; one that is to have no standard output or error is started by the
// launcher (windows_launcher.cpp), as Windows starts a program without them:
// a descriptor closed here would not do, Wine fills the number with one of
// its own.
std::vector<std::string> CommandOf(const TProgramCall& call) {
  std::vector<std::string> command;
  if (!IsWindowsProgram(call.Program)) {
    command.push_back(call.Program);
  } else if (!Nowhere(call.StdoutEnd) && !Nowhere(call.StderrEnd)) {
    command = {WineProgram(), call.Program};
  } else {
    command = {WineProgram(), WINDOWS_LAUNCHER};
    if (call.StdoutEnd == TStreamEnd::Closed) command.push_back("--no-output");
    if (call.StdoutEnd == TStreamEnd::Invalid) command.push_back("--invalid-output");
    if (call.StderrEnd == TStreamEnd::Closed) command.push_back("--no-error");
    if (call.StderrEnd == TStreamEnd::Invalid) command.push_back("--invalid-error");
    command.push_back("Z:" + call.Program);  // Wine's drive for the host's root
  }
  command.insert(command.end(), call.Args.begin(), call.Args.end());
  return command;
}

// In the child: standard streams set up by wire, then the program, or exit 127.
[[noreturn]] void StartProgram(const TProgramCall& call, const std::vector<std::string>& environment,
                               const std::function<bool()>& wire) {
  const std::vector<std::string> command = CommandOf(call);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  if (!wire() || (!call.Folder.empty() && chdir(call.Folder.c_str()) != 0) ||
      (call.Unprivileged && !testsupport::BecomeUnprivileged()) ||
      // Writes past the limit fail with EFBIG; SIGXFSZ, ignored, stays so across exec.
      (call.FileSizeLimit != 0 && !testsupport::DiskFullAt(call.FileSizeLimit)())) {
    _exit(127);
  }
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

bool Redirect(const std::string& path, int flags, int target) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool done = dup2(fd, target) == target;
  close(fd);
  return done;
}

// Sends fd to its file, the full device, a broken pipe or nowhere. Closed ones are closed
// last (see RunProgram), so that no other opening takes their number.
bool Wire(TStreamEnd end, const std::string& file, int fd) {
  switch (end) {
    case TStreamEnd::File: return Redirect(file, O_WRONLY | O_CREAT | O_TRUNC, fd);
    case TStreamEnd::Full: return Redirect("/dev/full", O_WRONLY, fd);
    case TStreamEnd::Closed:
    case TStreamEnd::Invalid: return true;
    case TStreamEnd::BrokenPipe: {
      int ends[2];
      if (pipe2(ends, O_CLOEXEC) != 0) return false;
      close(ends[0]);
      const bool done = dup2(ends[1], fd) == fd;
      close(ends[1]);
      // As a shell starts a program: a write there ends it, unless it says otherwise.
      return done && signal(SIGPIPE, SIG_DFL) != SIG_ERR;
    }
  }
  return false;
}

// Waits for the child to end; each time it stops, runs whileStopped (when
// set) and lets it go on.
void Reap(pid_t child, TProgramRun& run, const std::function<void()>& whileStopped = {}) {
  int status = 0;
  rusage usage{};
  for (;;) {
    if (wait4(child, &status, whileStopped ? WUNTRACED : 0, &usage) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!WIFSTOPPED(status)) break;
    whileStopped();
    kill(child, SIGCONT);
  }
  if (WIFEXITED(status)) run.ExitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.Signal = WTERMSIG(status);
  run.PeakMemoryBytes = usage.ru_maxrss * 1024L;  // counted in KiB
}

}  // namespace

std::string CliProgram() { return CLI_PROGRAM; }
std::string WineProgram() { return WINE_PROGRAM; }
std::string HookedCliProgram() { return HOOKED_CLI_PROGRAM; }

TProgramRun RunProgram(const TProgramCall& call) {
  TTempDir io;
  const std::string in = io / "stdin", out = io / "stdout", err = io / "stderr";
  testsupport::WriteFile(in, call.Stdin);
  const std::vector<std::string> environment = ChildEnvironment(call, io);
  const pid_t child = fork();
  if (child == 0) {
    StartProgram(call, environment, [&] {
      const bool intoFile = !call.StdoutFile.empty();
      return Redirect(call.StdinFile.empty() ? in : call.StdinFile, O_RDONLY, STDIN_FILENO) &&
             (intoFile ? Redirect(call.StdoutFile, call.StdoutInPlace ? O_RDWR : O_WRONLY | O_APPEND, STDOUT_FILENO)
                       : Wire(call.StdoutEnd, out, STDOUT_FILENO)) &&
             Wire(call.StderrEnd, err, STDERR_FILENO) && (!call.StdinClosed || close(STDIN_FILENO) == 0) &&
             (!Nowhere(call.StdoutEnd) || close(STDOUT_FILENO) == 0) &&
             (!Nowhere(call.StderrEnd) || close(STDERR_FILENO) == 0);
    });
  }
  TProgramRun run;
  Reap(child, run, call.WhileStopped);
  if (call.StdoutEnd == TStreamEnd::File && call.StdoutFile.empty()) run.Stdout = testsupport::ReadFile(out);
  if (call.StderrEnd == TStreamEnd::File) run.Stderr = testsupport::ReadFile(err);
  return run;
}

TProgramRun RunInTerminal(const TProgramCall& call) {
  TTempDir io;
  const std::string in = io / "stdin", out = io / "stdout";
  testsupport::WriteFile(in, call.Stdin);
  const std::vector<std::string> environment = ChildEnvironment(call, io);
  int terminal = -1, side = -1;
  winsize size{.ws_row = 24, .ws_col = call.Columns, .ws_xpixel = 0, .ws_ypixel = 0};
  if (openpty(&terminal, &side, nullptr, nullptr, call.Columns != 0 ? &size : nullptr) != 0) {
    TProgramRun notRun;
    notRun.Stderr = NoTerminalReason();
    return notRun;
  }
  const pid_t child = fork();
  if (child == 0) {
    StartProgram(call, environment, [&] {
      close(terminal);
      return setsid() >= 0 && dup2(side, STDERR_FILENO) == STDERR_FILENO && Redirect(in, O_RDONLY, STDIN_FILENO) &&
             (call.StdoutOnTerminal ? dup2(side, STDOUT_FILENO) == STDOUT_FILENO
                                    : Redirect(out, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO)) &&
             close(side) == 0;
    });
  }
  close(side);
  // Read while the program runs, so that it never waits on a full terminal;
  // the read fails with EIO once the program's side is closed.
  TProgramRun run;
  std::array<char, 4096> chunk;
  for (;;) {
    const ssize_t n = read(terminal, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Stderr.append(chunk.data(), static_cast<size_t>(n));
  }
  close(terminal);
  Reap(child, run);
  if (!call.StdoutOnTerminal) run.Stdout = testsupport::ReadFile(out);
  return run;
}

std::string NoTerminalReason() {
  int terminal = -1, side = -1;
  if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
    return std::string("no pseudo-terminal to run the program in (openpty: ") + std::strerror(errno) +
           "; is /dev/pts mounted?)";
  }
  close(terminal);
  close(side);
  return {};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace clitest
