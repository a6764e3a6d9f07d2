// SPDX-License-Identifier: MIT
// One conversion in a process of its own: jpeg_to_pdf_bench_convert OUTPUT IMAGE...
// Prints the process's peak resident memory (VmHWM, in KiB) on standard output
// and exits 0 only when the conversion answers success.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pdfassembly/convert.h"

namespace {

// The peak resident set of this process so far, from /proc/self/status.
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT IMAGE...\n";
    return 2;
  }
  std::vector<std::string> images(argv + 2, argv + argc);
  pdfassembly::TConvertResult result = pdfassembly::ConvertJpegsToPdf(images, argv[1]);
  std::cout << PeakResidentKiB() << '\n';
  return result == pdfassembly::crSuccess ? 0 : 1;
}
