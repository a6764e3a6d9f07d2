// The program's messages.
#include "messages.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "option_table.h"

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
  WriteAll(STDERR_FILENO, std::string(kProgramName) + ": " + OneLine(subject) + ": " +
                              OneLine(reason) + "\n");
}

void ReportUsageError(std::string_view message) {
  WriteAll(STDERR_FILENO, std::string(kProgramName) + ": " + OneLine(message) + "\nTry '" +
                              kProgramName + " --help' for more information.\n");
}

void PrintHelp() {
  WriteAll(STDOUT_FILENO,
           "Usage: jpeg-to-pdf-cli -o OUTPUT.pdf [OPTION]... [IMAGE|FOLDER]...\n"
           "Put JPEG images into one PDF document, one page per image, in the order given.\n"
           "The images are embedded unchanged. The document is put in place only when it\n"
           "is complete; on any failure OUTPUT.pdf keeps what it held. A folder stands for\n"
           "the .jpg and .jpeg files in it, in natural name order (IMG_2 before IMG_10).\n"
           "\n" +
               OptionsHelp() +
               "  --                     end of options: what follows are images\n"
               "\n"
               "Exit status: 0 written; 1 one or more images or folders unusable; 2 usage\n"
               "error (also a folder without JPEGs); 3 the output could not be created or written.\n"
               "\n"
               "Examples: jpeg-to-pdf-cli -r --page-size A4 --margin 10mm -o album.pdf photos\n"
               "          find scans -name '*.jpg' -print0 | sort -z |\n"
               "            jpeg-to-pdf-cli -0 --files-from - -o scans.pdf\n");
}

void PrintVersion() {
  WriteAll(STDOUT_FILENO, std::string(kProgramName) + " " + JPEG_TO_PDF_VERSION + "\n");
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace cli
