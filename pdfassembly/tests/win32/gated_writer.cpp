// SPDX-License-Identifier: MIT
// Writes a document and stops at a chosen step of the run, where it waits to
// be killed: the gate for tests of a run that dies on its way.
//   pdfassembly_gated_writer STEP OUTPUT IMAGE...
// STEP is one of
//   created  the temporary file exists and is marked to be deleted on close
//   copying  the first image's data is written, the others not yet
//   flushed  the whole document is on the disk, not yet renamed into place
// At the step it prints "at STEP" and waits until its input ends; then the run
// goes on. It exits with 0 when the document was written, 1 otherwise, 2 when
// the step was never reached.
//
// The library is linked into this program, so its calls to Windows go through
// this program's import table: the two calls below are answered here, call
// Windows' own, then open the gate.
#include <windows.h>

#include <cstdio>
#include <cstring>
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
  return reinterpret_cast<TFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

BOOL WINAPI GatedSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info, DWORD size) {
  static const auto own = WindowsOwn<decltype(&SetFileInformationByHandle)>("SetFileInformationByHandle");
  const BOOL done = own(file, kind, info, size);
  // The temporary file's mark: from here on a death must leave nothing.
  if (done && kind == FileDispositionInfo && static_cast<FILE_DISPOSITION_INFO*>(info)->DeleteFile) Gate("created");
  return done;
}

BOOL WINAPI GatedFlushFileBuffers(HANDLE file) {
  static const auto own = WindowsOwn<decltype(&FlushFileBuffers)>("FlushFileBuffers");
  const BOOL done = own(file);
  if (done) Gate("flushed");
  return done;
}

}  // namespace

// The import table's entries the library's calls go through.
extern "C" {
decltype(&SetFileInformationByHandle) __imp_SetFileInformationByHandle = GatedSetFileInformationByHandle;
decltype(&FlushFileBuffers) __imp_FlushFileBuffers = GatedFlushFileBuffers;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: pdfassembly_gated_writer STEP OUTPUT IMAGE...\n");
    return 2;
  }
  gStep = argv[1];
  const std::vector<std::string> images(argv + 3, argv + argc);
  pdfassembly::TConvertOptions options;
  options.OnProgress = [](const pdfassembly::TConvertProgress& progress) {
    if (progress.PagesWritten == 1 && progress.PageCount > 1) Gate("copying");
  };
  const pdfassembly::TConvertReport report = pdfassembly::ConvertJpegsToPdfReporting(images, argv[2], options);
  if (!gReached) {
    std::fprintf(stderr, "never reached the step %s\n", argv[1]);
    return 2;
  }
  if (report.Result == pdfassembly::crSuccess) return 0;
  std::fprintf(stderr, "result %d: %s\n", report.Result, report.OutputReason.c_str());
  return 1;
}
