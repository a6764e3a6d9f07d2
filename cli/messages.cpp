// SPDX-License-Identifier: MIT
// The program's messages.
#include "messages.h"

#include <algorithm>
#include <cstdio>

#include "manual.h"
#include "option_table.h"
#include "platform/standard_streams.h"
#include "utf8_text.h"

namespace cli {
namespace {

// A byte written as an escape, "\xff".
std::string Escaped(unsigned char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02x", byte);
  return escape;
}

// text with its control characters written as escapes ("\n", "\t", "\x1b"), so
// that a file name can neither break a message into lines nor steer the
// terminal; so are the bytes of a name that are not UTF-8 ("\xff"), which a
// terminal would show as something else or not at all, and the C1 control
// characters U+0080 to U+009F ("\xc2\x9b"), which some terminals obey.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  while (!text.empty()) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    const size_t length = Utf8SequenceLength(text);
    if (byte == '\n') {
      line += "\\n";
    } else if (byte == '\t') {
      line += "\\t";
    } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
      line += Escaped(byte);
    } else if (byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
      line += Escaped(byte) + Escaped(static_cast<unsigned char>(text[1]));
    } else {
      line += text.substr(0, length);
    }
    text.remove_prefix(std::max<size_t>(length, 1));
  }
  return line;
}

// "jpeg-to-pdf-cli: SUBJECT: TEXT" on standard error, in one write, so that
// lines of programs sharing the terminal do not mix. A line that cannot be
// written is lost (see messages.h).
void SayOnStandardError(std::string_view subject, std::string_view text) {
  (void)platform::WriteAll(platform::TStream::Error,
                           std::string(kProgramName) + ": " + OneLine(subject) + ": " + OneLine(text) + "\n");
}

}  // namespace

platform::TResult<void> PrintOrReport(std::string_view text) {
  platform::TResult<void> written = platform::WriteAll(platform::TStream::Output, text);
  if (!written) ReportProblem("standard output", written.Failure().Reason);
  return written;
}

void ReportProblem(std::string_view subject, std::string_view reason) { SayOnStandardError(subject, reason); }

void ReportNote(std::string_view subject, std::string_view text) { SayOnStandardError(subject, text); }

void ReportUsageError(std::string_view reason) {
  (void)platform::WriteAll(platform::TStream::Error, std::string(kProgramName) + ": " + OneLine(reason) + "\nTry '" +
                                                         kProgramName + " --help' for more information.\n");
}

platform::TResult<void> PrintHelp() {
  // Where no manual reader is at hand, the help is the whole manual.
  const std::string manual = BuiltInManual();
  if (!manual.empty()) return PrintOrReport(manual);
  return PrintOrReport(
      "Usage: jpeg-to-pdf-cli -o OUTPUT.pdf [OPTION]... [IMAGE|FOLDER]...\n"
      "Put JPEG images into one PDF document, one page per image, in the order given.\n"
      "The images are embedded unchanged; each page is turned (and mirrored) as its\n"
      "photo's EXIF orientation says. Baseline and progressive JPEGs with 8-bit\n"
      "samples and 1 (greyscale), 3 or 4 colour components are taken; other frames\n"
      "(extended sequential, lossless, hierarchical, arithmetic-coded) are refused.\n"
      "A folder stands for the .jpg and .jpeg files in it, in natural name order\n"
      "(IMG_2 before IMG_10).\n"
      "The document is put in place only when it is complete; on any failure\n"
      "OUTPUT.pdf keeps what it held. It is a new file: a hard link to the old\n"
      "OUTPUT.pdf keeps the old content. An existing OUTPUT.pdf that is neither a PDF\n"
      "document nor empty is replaced only with --force.\n"
      "\n" +
      OptionsHelp() +
      "  --                     end of options: what follows are images\n"
      "\n"
      "Each problem is one line, 'jpeg-to-pdf-cli: PATH: REASON'; a usage error is\n"
      "'jpeg-to-pdf-cli: MESSAGE' and a second line pointing here.\n"
      "Exit status: 0 written; 1 one or more images or folders unusable; 2 usage\n"
      "error (also a folder without JPEGs, a list or standard input that cannot be\n"
      "read or copied); 3 the output could not be created or written, or a photo\n"
      "changed while it was copied (also: the help, version or report could not be\n"
      "written to standard output). On any failure OUTPUT.pdf keeps what it held.\n"
      "\n"
      "Examples: jpeg-to-pdf-cli -r --page-size A4 --margin 10mm -o album.pdf photos\n"
      "          find scans -name '*.jpg' -print0 | sort -z |\n"
      "            jpeg-to-pdf-cli -0 --files-from - -o scans.pdf\n");
}

platform::TResult<void> PrintVersion() {
  return PrintOrReport(std::string(kProgramName) + " " + JPEG_TO_PDF_VERSION + "\n");
}

}  // namespace cli
