// SPDX-License-Identifier: MIT
// Holds a file open the way another program would, until its input ends: the
// gate for tests of files held by others.
//   pdfassembly_file_holder PATH ACCESS SHARING
// ACCESS is "read" or "write"; SHARING any of the letters r, w, d (read, write,
// delete), or "-" for none. Prints "held" once the file is open, or the error
// code when it could not be opened.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const DWORD access = std::wcscmp(argv[2], L"write") == 0 ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD sharing = 0;
  for (const wchar_t* letter = argv[3]; *letter != L'\0'; ++letter) {
    if (*letter == L'r') sharing |= FILE_SHARE_READ;
    if (*letter == L'w') sharing |= FILE_SHARE_WRITE;
    if (*letter == L'd') sharing |= FILE_SHARE_DELETE;
  }
  HANDLE file = CreateFileW(argv[1], access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("error %lu\n", GetLastError());
    std::fflush(stdout);
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char line[16];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
  }
  CloseHandle(file);
  return 0;
}
