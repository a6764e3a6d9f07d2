// SPDX-License-Identifier: MIT
// A document checked by the real PDF readers.
#include "testsupport/posix/pdf_readers.h"

#include <algorithm>
#include <iterator>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "testsupport/files.h"
#include "testsupport/posix/shell.h"

namespace testsupport {

// Runs command-line PDF tools on a document and judges them by exit code and printed text.
// ExpectReadersAccept reports through non-fatal gtest expectations, so one failure does not hide
// the next. DrawingComplaints leaves its drawings in the given folder, where DrawnNonBlank can
// then read one back.
void ExpectReadersAccept(const std::string& pdf, int pages, const std::string& version) {
  TCommandResult check = RunCommand("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
  EXPECT_NE(check.Output.find("No syntax or stream encoding errors"), std::string::npos) << check.Output;
  TCommandResult info = RunCommand("pdfinfo " + Quoted(pdf));
  EXPECT_EQ(info.ExitCode, 0) << info.Output;
  // The dots are escaped so that they match only dots, and the newline keeps 1.2 from matching
  // 1.20.
  EXPECT_TRUE(std::regex_search(
      info.Output, std::regex("PDF version: +" + std::regex_replace(version, std::regex("\\."), "\\.") + "\n")))
      << info.Output;
  EXPECT_TRUE(std::regex_search(info.Output, std::regex("Pages: +" + std::to_string(pages) + "\n"))) << info.Output;
}

std::string DrawingComplaints(const std::string& pdf, const std::string& folder, int dpi) {
  const std::string resolution = " -r " + std::to_string(dpi) + " ";
  std::string complaints;
  const TCommandResult poppler =
      RunCommand("pdftoppm -f 1 -l 1" + resolution + Quoted(pdf) + " " + Quoted(folder + "/poppler"));
  if (poppler.ExitCode != 0) complaints += "pdftoppm failed\n";
  complaints += poppler.Output;
  const TCommandResult mupdf =
      RunCommand("mutool draw" + resolution + "-o " + Quoted(folder + "/mupdf.ppm") + " " + Quoted(pdf) + " 1");
  if (mupdf.ExitCode != 0) complaints += "mutool failed\n";
  std::istringstream lines(mupdf.Output);
  for (std::string line; std::getline(lines, line);) {
    // Only these known lines are dropped; whatever else mutool prints counts as a complaint.
    if (line == "warning: ICC support is not available" || line.starts_with("page ")) continue;
    complaints += line + "\n";
  }
  return complaints;
}

bool DrawnNonBlank(const std::string& ppm) {
  std::istringstream in(ReadFile(ppm));
  std::string magic;
  size_t width = 0, height = 0;
  int maximum = 0;
  if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255) return false;
  in.get();  // the one white-space byte before the pixels
  const std::string pixels{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Three bytes a pixel: a drawing of 10 by 10 needs 300 bytes, and a shorter one counts as blank.
  if (width == 0 || pixels.size() < width * height * 3) return false;
  // Bytes from 240 up pass for white. The cast matters where char is signed: 255 would read as -1
  // and look dark.
  return std::any_of(pixels.begin(), pixels.end(), [](char c) { return static_cast<unsigned char>(c) < 240; });
}

}  // namespace testsupport
