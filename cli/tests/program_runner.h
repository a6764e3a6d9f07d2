// SPDX-License-Identifier: MIT
// Running jpeg-to-pdf-cli as a user does, with its output caught apart.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace clitest {

// The program under test, and the same program with the test hooks linked in
// (test_hooks.cpp), which a test steers through its environment.
std::string CliProgram();
std::string HookedCliProgram();
// What starts a Windows program (a name ending in ".exe"): Wine's loader.
std::string WineProgram();

// Where standard output or error goes: a file the run reads back, the full
// device (every write fails with ENOSPC), or nowhere (closed; a Windows
// program is started without it, or with INVALID_HANDLE_VALUE for it, as a
// launcher may pass: Invalid, which on POSIX systems is Closed), or a pipe
// whose reader has gone (every write fails, or raises SIGPIPE): BrokenPipe.
enum class TStreamEnd { File, Full, Closed, Invalid, BrokenPipe };

struct TProgramCall {
  std::string Program = CliProgram();
  std::vector<std::string> Args = {};
  std::string Folder = {};  // the working folder
  std::string Stdin = {};
  // When not empty: standard input reads this file instead (/dev/zero, say).
  std::string StdinFile = {};
  std::vector<std::string> Environment = {};  // added "NAME=value" entries
  bool Unprivileged = false;                  // run as user and group 65534
  // When not 0: files grow no larger, as on a full disk (writes past it fail).
  unsigned long FileSizeLimit = 0;
  // Not for RunInTerminal, whose standard error is the terminal.
  TStreamEnd StdoutEnd = TStreamEnd::File;
  TStreamEnd StderrEnd = TStreamEnd::File;
  // When not empty: standard output is the file at this path instead, opened
  // as the shell's ">>" opens it (appending), or with StdoutInPlace as "1<>"
  // does (from its start, nothing cut).
  std::string StdoutFile = {};
  bool StdoutInPlace = false;
  // Standard input closed instead of reading Stdin (not for a Windows
  // program, which Wine would give a stream of its own).
  bool StdinClosed = false;
  // When set: each time the program stops itself (SIGSTOP, raised by a test
  // hook at a chosen step), this runs while it is held there, and then the
  // program goes on (RunProgram only).
  std::function<void()> WhileStopped = {};
  // RunInTerminal: the terminal's width, when not 0.
  unsigned short Columns = 0;
  // RunInTerminal: standard output goes to the terminal too.
  bool StdoutOnTerminal = false;
};

struct TProgramRun {
  int ExitStatus = -1;  // when it exited
  int Signal = 0;       // when a signal ended it
  std::string Stdout;
  std::string Stderr;  // or, in a terminal, all the terminal showed
  // The most memory the program held at once (its peak resident set); under
  // Wine, that of Wine's loader.
  long PeakMemoryBytes = 0;
};

// Standard output and error go to files, standard input comes from one.
TProgramRun RunProgram(const TProgramCall& call);
// Standard error is a pseudo-terminal; Stderr is what it showed. Where no
// pseudo-terminal can be had, nothing runs and Stderr says why.
TProgramRun RunInTerminal(const TProgramCall& call);
// Why no pseudo-terminal can be had here (as without /dev/pts), or empty.
std::string NoTerminalReason();

// text cut into lines at "\n"; a final line without one counts too.
std::vector<std::string> Lines(const std::string& text);

}  // namespace clitest
