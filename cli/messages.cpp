// The program's messages.
#include "messages.h"

#include <cstdio>

#include "manual.h"

namespace cli {
namespace {

// text with its control characters written as escapes ("\n", "\t", "\x1b"), so
// that a file name can neither break a message into lines nor steer the terminal.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      line += escape;
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace

void ReportProblem(std::string_view subject, std::string_view reason) {
  // One write per line, so that lines of programs sharing the terminal do not mix.
  WriteAll(kStandardError, std::string(kProgramName) + ": " + OneLine(subject) + ": " +
                               OneLine(reason) + "\n");
}

void ReportUsageError(std::string_view message) {
  WriteAll(kStandardError, std::string(kProgramName) + ": " + OneLine(message) + "\nTry '" +
                               kProgramName + " --help' for more information.\n");
}

void PrintHelp() {
  // Where no manual reader is at hand, the help is the whole manual.
  const std::string manual = BuiltInManual();
  if (!manual.empty()) {
    WriteAll(kStandardOutput, manual);
    return;
  }
  WriteAll(kStandardOutput,
           "Usage: jpeg-to-pdf-cli -o OUTPUT.pdf [OPTION]... [IMAGE]...\n"
           "Put JPEG images into one PDF document, one page per image, in the order given.\n"
           "The images are embedded unchanged. The document is put in place only when it\n"
           "is complete; on any failure OUTPUT.pdf keeps what it held.\n"
           "\n"
           "  -o, --output=FILE      write the document to FILE\n"
           "      --files-from=LIST  also read image paths from LIST, one per line;\n"
           "                         '-' reads them from standard input\n"
           "  -0, --null             paths in lists are separated by NUL bytes\n"
           "      --help             show this help and exit\n"
           "      --version          show the version and exit\n"
           "  --                     end of options: what follows are images\n"
           "\n"
           "Exit status: 0 written; 1 one or more images unusable; 2 usage error;\n"
           "3 the output could not be created or written.\n"
           "\n"
           "Example: find scans -name '*.jpg' -print0 | sort -z |\n"
           "           jpeg-to-pdf-cli -0 --files-from - -o scans.pdf\n");
}

void PrintVersion() {
  WriteAll(kStandardOutput, std::string(kProgramName) + " " + JPEG_TO_PDF_VERSION + "\n");
}

}  // namespace cli
