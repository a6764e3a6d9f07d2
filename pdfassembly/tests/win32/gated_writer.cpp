// SPDX-License-Identifier: MIT
// Writes a document and stops at a chosen step of the run, where it waits to
// be killed: the gate for tests of a run that dies on its way.
//   pdfassembly_gated_writer [--only-documents] STEP OUTPUT IMAGE...
// STEP is one of
//   created  the temporary file has just been created
//   copying  the first image's data is written, the others not yet (the
//            output has been checked)
//   flushed  the whole document is on the disk, not yet in place
//   linked   the document has been given the destination's name, its
//            temporary name not yet let go
// At the step it prints "at STEP" and waits until its input ends; then the run
// goes on. It exits with 0 when the document was written, 1 otherwise (the
// result and reason on standard error), 2 when the step was never reached.
// --only-documents: an existing output is replaced only when it is a PDF
// document, as the command line asks.
//
// The library is linked into this program, so its calls to Windows go through
// this program's import table: the calls below are answered here, call
// Windows' own, then open the gate.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"

namespace {

std::string gStep;
bool gReached = false;

// Says where the run is and waits until the input ends (the test kills the
// program meanwhile).
void Gate(const char* step) {
  if (gStep != step || gReached) return;
  gReached = true;
  std::printf("at %s\n", step);
  std::fflush(stdout);
  char line[16];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
  }
}

template <typename TFunction>
TFunction WindowsOwn(const char* name) {
  return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

HANDLE WINAPI GatedCreateFileW(LPCWSTR name, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model) {
  static const auto own = WindowsOwn<decltype(&CreateFileW)>("CreateFileW");
  const HANDLE file = own(name, access, sharing, security, disposition, flags, model);
  // The temporary file, the instant it exists: from here on a death must leave nothing.
  if (file != INVALID_HANDLE_VALUE && std::wcsstr(name, L"\\.jpeg-to-pdf-") != nullptr) Gate("created");
  return file;
}

BOOL WINAPI GatedFlushFileBuffers(HANDLE file) {
  static const auto own = WindowsOwn<decltype(&FlushFileBuffers)>("FlushFileBuffers");
  const BOOL done = own(file);
  if (done) Gate("flushed");
  return done;
}

// The native call that gives the document its further name (a link).
using TSetInformation = LONG(WINAPI*)(HANDLE, void*, void*, ULONG, int);
LONG WINAPI GatedNtSetInformationFile(HANDLE file, void* status, void* info, ULONG size, int kind) {
  static const auto own = reinterpret_cast<TSetInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetInformationFile")));
  const LONG answer = own(file, status, info, size, kind);
  constexpr int kFileLinkInformation = 11, kFileLinkInformationEx = 72;
  if (answer >= 0 && (kind == kFileLinkInformation || kind == kFileLinkInformationEx)) Gate("linked");
  return answer;
}

}  // namespace

// The import table's entries the library's calls go through.
extern "C" {
decltype(&CreateFileW) __imp_CreateFileW = GatedCreateFileW;
decltype(&FlushFileBuffers) __imp_FlushFileBuffers = GatedFlushFileBuffers;
TSetInformation __imp_NtSetInformationFile = GatedNtSetInformationFile;
}

int main(int argc, char** argv) {
  int first = 1;
  pdfassembly::TConvertOptions options;
  if (argc > 1 && std::strcmp(argv[1], "--only-documents") == 0) {
    options.ReplaceOnlyDocuments = true;
    ++first;
  }
  if (argc - first < 3) {
    std::fprintf(stderr, "usage: pdfassembly_gated_writer [--only-documents] STEP OUTPUT IMAGE...\n");
    return 2;
  }
  gStep = argv[first];
  const std::vector<std::string> images(argv + first + 2, argv + argc);
  options.OnProgress = [](const pdfassembly::TConvertProgress& progress) {
    if (progress.PagesWritten == 1 && progress.PageCount > 1) Gate("copying");
  };
  const pdfassembly::TConvertReport report = pdfassembly::ConvertJpegsToPdfReporting(images, argv[first + 1], options);
  if (!gReached) {
    std::fprintf(stderr, "never reached the step %s\n", gStep.c_str());
    return 2;
  }
  if (report.Result == pdfassembly::crSuccess) return 0;
  std::fprintf(stderr, "result %d: %s\n", report.Result, report.OutputReason.c_str());
  return 1;
}
