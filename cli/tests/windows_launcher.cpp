// SPDX-License-Identifier: MIT
// Starts a Windows program as Windows starts one without standard output or
// error (no handle at all), or as a launcher may start it with
// INVALID_HANDLE_VALUE for one, for the tests that run the command line under
// Wine:
//   jpeg_to_pdf_cli_launcher.exe [--no-output|--invalid-output]
//                                [--no-error|--invalid-error] PROGRAM [ARG...]
// and ends with the program's exit status. (Wine 8 hands a program started
// with INVALID_HANDLE_VALUE no handle instead, so under Wine the two ways
// look alike to it; the platform layer's tests set each handle in-process.)
//
// A POSIX parent cannot give a Windows program "no stream" by closing a
// descriptor: Wine takes the lowest free numbers for its own use (the current
// folder, its connection to the Wine server) and makes the program's standard
// handles of whatever they then hold. A program writing a message to such an
// "error stream" writes into Wine's connection to its server, which ends the
// process with status 0. Started from a Windows process, the program gets the
// handles given here.
#include <windows.h>

#include <string>
#include <string_view>

namespace {

// arg quoted so that the program's C runtime reads it back as it is
// (CommandLineToArgvW's rules: backslashes count only before a quote).
std::wstring Quoted(std::wstring_view arg) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');  // before the closing quote
  quoted.push_back(L'"');
  return quoted;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE), error = GetStdHandle(STD_ERROR_HANDLE);
  int first = 1;
  for (; first < argc; ++first) {
    const std::wstring_view arg = argv[first];
    if (arg == L"--no-output") output = nullptr;
    else if (arg == L"--invalid-output") output = INVALID_HANDLE_VALUE;
    else if (arg == L"--no-error") error = nullptr;
    else if (arg == L"--invalid-error") error = INVALID_HANDLE_VALUE;
    else break;
  }
  if (first >= argc) return 125;
  std::wstring commandLine;
  for (int i = first; i < argc; ++i) commandLine += (i > first ? L" " : L"") + Quoted(argv[i]);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = error;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    return 126;
  }
  CloseHandle(started.hThread);
  DWORD status = 126;
  if (WaitForSingleObject(started.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(started.hProcess, &status)) {
    status = 126;
  }
  CloseHandle(started.hProcess);
  return static_cast<int>(status);
}
