// SPDX-License-Identifier: MIT
// The program's entry point on Windows: the arguments come from the wide
// command line, so that names in any script come through whatever the code
// page, and are handed on in UTF-8 (a lone surrogate kept recognisable, so
// that a document text holding one is refused rather than changed).
#include "platform/win32/utf16.h"
#include "program.h"

int wmain(int argc, wchar_t* argv[]) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(platform::win32::Utf8KeepingLoneSurrogates(argv[i]));
  return cli::RunCommandLine(args);
}
