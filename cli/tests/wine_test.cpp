// SPDX-License-Identifier: MIT
// What only the Windows build has to show, run under Wine: names in any
// script, lists as Windows programs write them, messages on a console, and
// Ctrl+C at the console. The document is compared with the Linux library's
// for the same images, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform_expectations.h"
#include "program_runner.h"
#include "testsupport/files.h"

namespace clitest {
namespace {

using namespace std::string_literals;

// Names from other scripts and beyond the 16-bit plane (emoji are surrogate
// pairs in UTF-16), with blanks.
const std::string kCyrillic = "Фото мост.jpg";
const std::string kEmoji = "😀 photo 📷.jpg";
const std::string kHan = "写真.jpg";

// The image folder with a.jpg and b.jpg copied under the Unicode names.
class TUnicodeFolder : public TImageFolder {
 public:
  TUnicodeFolder() {
    std::filesystem::copy_file(*this / "a.jpg", *this / kCyrillic);
    std::filesystem::copy_file(*this / "b.jpg", *this / kEmoji);
    std::filesystem::copy_file(*this / "a.jpg", *this / kHan);
  }
};

// Exit status 0xC000013A (STATUS_CONTROL_C_EXIT), of which Wine hands a
// POSIX parent the low byte.
constexpr int kControlCExitLowByte = 0xC000013A & 0xFF;

TEST(WineNames, UnicodeImagesAndOutputOnTheCommandLine) {
  TUnicodeFolder folder;
  const std::string output = "Ausgabe ünïcode 📄.pdf";
  const TProgramRun run = RunProgram({.Args = {"-o", output, kCyrillic, kEmoji, kHan}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(testsupport::ReadFile(folder / output) == folder.LibraryDocument({"a.jpg", "b.jpg", "a.jpg"}))
      << "the document differs from the Linux build's";
}

// Redirected, messages are UTF-8: a script reads the names back as it gave them.
TEST(WineNames, MissingUnicodeImageNamedInUtf8) {
  TUnicodeFolder folder;
  const TProgramRun run = RunProgram({.Args = {"-o", "out.pdf", kCyrillic, "нет " + kEmoji}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(Lines(run.Stderr), std::vector<std::string>{"jpeg-to-pdf-cli: нет " + kEmoji + ": " + kNoSuchFile});
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

struct TWindowsListCase {
  const char* Name;
  std::vector<std::string> Args;  // the list is "list" or "-" (then Stdin holds it)
  std::string List;
};

std::ostream& operator<<(std::ostream& out, const TWindowsListCase& c) { return out << c.Name; }

class WindowsList : public testing::TestWithParam<TWindowsListCase> {};

// Every list names the Cyrillic, emoji and Han images, in that order.
TEST_P(WindowsList, ReadAsWindowsProgramsWriteIt) {
  const TWindowsListCase& c = GetParam();
  TUnicodeFolder folder;
  testsupport::WriteFile(folder / "list", c.List);
  const TProgramRun run = RunProgram({.Args = c.Args, .Folder = folder.Path(), .Stdin = c.List});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument({"a.jpg", "b.jpg", "a.jpg"}))
      << "the document differs from the Linux build's";
}

const std::string kMark = "\xEF\xBB\xBF";

const TWindowsListCase kWindowsLists[] = {
    {"MarkAndCrLf",
     {"--files-from", "list", "-o", "out.pdf"},
     kMark + kCyrillic + "\r\n" + kEmoji + "\r\n" + kHan + "\r\n"},
    {"MarkAndLf", {"--files-from", "list", "-o", "out.pdf"}, kMark + kCyrillic + "\n" + kEmoji + "\n" + kHan},
    {"CrLfWithoutMark", {"--files-from", "list", "-o", "out.pdf"}, kCyrillic + "\r\n" + kEmoji + "\r\n" + kHan},
    {"BlankCrLfLinesSkipped",
     {"--files-from", "list", "-o", "out.pdf"},
     "\r\n" + kMark.substr(3) + kCyrillic + "\r\n\r\n" + kEmoji + "\r\n" + kHan + "\r\n\r\n"},
    {"MarkAndCrLfOnStandardInput",
     {"--files-from", "-", "-o", "out.pdf"},
     kMark + kCyrillic + "\r\n" + kEmoji + "\r\n" + kHan + "\r\n"},
    {"MarkAndNuls",
     {"-0", "--files-from", "list", "-o", "out.pdf"},
     kMark + kCyrillic + "\0"s + kEmoji + "\0"s + kHan + "\0"s},
};

INSTANTIATE_TEST_SUITE_P(Lists, WindowsList, testing::ValuesIn(kWindowsLists),
                         [](const testing::TestParamInfo<TWindowsListCase>& info) {
                           return std::string(info.param.Name);
                         });

// PowerShell's ">" writes UTF-16: refused in words, not read as names that
// match nothing.
TEST(WindowsListRefused, Utf16List) {
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = {"--files-from", "-", "-o", "out.pdf"},
                                      .Folder = folder.Path(),
                                      .Stdin = "\xFF\xFE"
                                               "a\0.\0j\0p\0g\0\r\0\n\0"s});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(Lines(run.Stderr),
            (std::vector<std::string>{"jpeg-to-pdf-cli: standard input: is UTF-16 text; lists are read as UTF-8",
                                      "Try 'jpeg-to-pdf-cli --help' for more information."}));
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

// The document must not replace the list it is made from, however Windows
// lets the output name it: other case, a trailing dot, backslashes.
TEST(WindowsListRefused, ListIsTheOutputByAnyWindowsSpelling) {
  for (const std::string output : {"LIST", "list.", ".\\list", "sub\\..\\List"}) {
    TImageFolder folder;
    testsupport::WriteFile(folder / "list", "a.jpg\n");
    const TProgramRun run = RunProgram({.Args = {"--files-from", "list", "-o", output}, .Folder = folder.Path()});
    EXPECT_EQ(run.ExitStatus, 2) << output;
    EXPECT_EQ(Lines(run.Stderr),
              (std::vector<std::string>{
                  "jpeg-to-pdf-cli: list: is the output; the document would replace the list it is made from",
                  "Try 'jpeg-to-pdf-cli --help' for more information."}))
        << output;
    EXPECT_EQ(testsupport::ReadFile(folder / "list"), "a.jpg\n") << output;
  }
}

// A path in the \\.\ form that goes on into a drive's folders is a file like
// any other, as an image and as the output; only what names a device is
// refused. (Z: is Wine's drive for the host's root.)
TEST(WindowsPaths, DevicePrefixedDrivePathsAreFiles) {
  TImageFolder folder;
  std::string prefixed = "\\\\.\\Z:" + folder.Path();
  std::ranges::replace(prefixed, '/', '\\');
  const TProgramRun run =
      RunProgram({.Args = {"-o", prefixed + "\\new.pdf", prefixed + "\\a.jpg", "b.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_TRUE(testsupport::ReadFile(folder / "new.pdf") == folder.LibraryDocument({"a.jpg", "b.jpg"}))
      << "the document differs from the Linux build's";

  struct {
    std::vector<std::string> Args;
    int ExitStatus;
  } devices[] = {
      {{"-o", "out.pdf", "\\\\.\\Z:"}, 1},
      {{"-o", "out.pdf", "\\\\.\\COM1"}, 1},
      {{"-o", "\\\\.\\Z:", "a.jpg"}, 3},
      {{"-o", "\\\\.\\PhysicalDrive0", "a.jpg"}, 3},
  };
  for (const auto& device : devices) {
    const TProgramRun refused = RunProgram({.Args = device.Args, .Folder = folder.Path()});
    EXPECT_EQ(refused.ExitStatus, device.ExitStatus) << device.Args.back() << ": " << refused.Stderr;
  }
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

// The help is the manual as Windows has it: its shells' examples, Ctrl+C,
// Windows' own reasons and where the programs are; no Unix signal, tool,
// folder or manual page, and no outcome of a photo read from standard input,
// which Windows refuses.
TEST(WindowsHelp, SpeaksOfWindows) {
  const TProgramRun run = RunProgram({.Args = {"--help"}});
  EXPECT_EQ(run.ExitStatus, 0);
  // The words as they read, whatever lines the page breaks them into.
  const std::string text = std::regex_replace(run.Stdout, std::regex("\\s+"), " ");
  for (const char* shown : {"Ctrl+C", "PowerShell", "cmd.exe", "dir /b", "--files-from", "--page-size",
                            "jpeg-to-pdf.exe", "Program Files", "The system cannot find the file specified"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  EXPECT_FALSE(std::regex_search(text, std::regex("SIG[A-Z]+"))) << "a Unix signal";
  EXPECT_FALSE(std::regex_search(text, std::regex("[a-z-]+\\([0-9]\\)"))) << "a manual page";
  for (const char* unix :
       {"find -print0", "find scans", "xargs", "sort -z", "shell shows status", "TMPDIR", "/tmp", "share/", "terminal",
        "No such file or directory", "photo from standard input that is no JPEG", "its copy in the temporary folder"}) {
    EXPECT_EQ(text.find(unix), std::string::npos) << unix;
  }
}

// A photo from standard input is not taken on Windows; the message says what to do instead.
TEST(WindowsStandardInput, APhotoFromItIsRefusedInWindowsWords) {
  TImageFolder folder;
  const TProgramRun run = RunProgram(
      {.Args = {"-o", "out.pdf", "-"}, .Folder = folder.Path(), .Stdin = testsupport::ReadFile(folder / "a.jpg")});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(Lines(run.Stderr),
            (std::vector<std::string>{"jpeg-to-pdf-cli: standard input: on Windows a photo is not "
                                      "read from standard input; save it to a file and name the file",
                                      "Try 'jpeg-to-pdf-cli --help' for more information."}));
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

// What a console shows, without the cursor and line-end codes Wine's console
// adds when it draws its screen on the terminal.
std::string ConsoleText(const std::string& shown) {
  return std::regex_replace(std::regex_replace(shown, std::regex("\x1b\\[\\?25[lh]"), ""), std::regex("\r+\n"), "\n");
}

// On a console the messages go out as UTF-16 (WriteConsoleW): the name
// arrives whole whatever the console's code page.
TEST(WineConsole, MessagesShowUnicodeNames) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  TUnicodeFolder folder;
  const TProgramRun run = RunInTerminal({.Args = {"-o", "out.pdf", kCyrillic, "нет.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(ConsoleText(run.Stderr), "jpeg-to-pdf-cli: нет.jpg: " + std::string(kNoSuchFile) + "\n");
}

// A long run on a console shows its progress on one line as wide as the
// console's window less one column (a full line would wrap), each redraw over
// the last, and clears it at the end. The program's clock is steered (1.5 s
// a reading), so every page counts as long.
TEST(WineConsole, ProgressLineSizedToTheWindowAndCleared) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  const TProgramRun run = RunInTerminal({.Program = HookedCliProgram(),
                                         .Args = {"-o", "out.pdf", "a.jpg", "b.jpg", "a.jpg"},
                                         .Folder = folder.Path(),
                                         .Environment = {"CLI_TEST_CLOCK_STEP_MS=1500"},
                                         .Columns = 30});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  // Wine's console draws each state of its screen line from the line's
  // start, erasing what is left of an older state.
  const std::string shown = std::regex_replace(ConsoleText(run.Stderr), std::regex("\x1b\\[K"), "");
  std::vector<std::string> lines;
  for (size_t start = 0; start <= shown.size();) {
    const size_t end = std::min(shown.find('\r', start), shown.size());
    lines.push_back(shown.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 4u) << shown;
  for (size_t page = 1; page <= 3; ++page) {
    EXPECT_EQ(lines[page - 1].size(), 29u) << lines[page - 1];
    EXPECT_TRUE(lines[page - 1].starts_with(std::to_string(page) + " of 3 pages, ")) << lines[page - 1];
  }
  EXPECT_EQ(lines[3], "") << "the line is cleared at the end";
  EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument({"a.jpg", "b.jpg", "a.jpg"}));
}

struct TConsoleStopCase {
  const char* Name;
  std::vector<std::string> Environment;  // steers windows_test_hooks.cpp
  bool OldOutput;
};

std::ostream& operator<<(std::ostream& out, const TConsoleStopCase& c) { return out << c.Name; }

class ConsoleStop : public testing::TestWithParam<TConsoleStopCase> {};

// Ctrl+C at the console while a later image is copied: the run stops, the old output is whole (or there is none),
// nothing is left beside it, no message, and the status is STATUS_CONTROL_C_EXIT.
TEST_P(ConsoleStop, StopsAndLeavesTheOutputAsItWas) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  const TConsoleStopCase& c = GetParam();
  // Wine's GenerateConsoleCtrlEvent sends no Ctrl+Break (it fails with
  // ERROR_INVALID_HANDLE), so only Ctrl+C is pressed here.
  TUnicodeFolder folder;
  if (!c.OldOutput) std::filesystem::remove(folder / "out.pdf");
  const std::vector<std::string> before = folder.Names();
  const TProgramRun run = RunInTerminal({.Program = HookedCliProgram(),
                                         .Args = {"-o", "out.pdf", "a.jpg", kEmoji, "b.jpg"},
                                         .Folder = folder.Path(),
                                         .Environment = c.Environment});
  EXPECT_EQ(run.ExitStatus, kControlCExitLowByte) << ConsoleText(run.Stderr);
  EXPECT_EQ(folder.Names(), before);
  if (c.OldOutput) {
    EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
  }
  EXPECT_EQ(ConsoleText(run.Stderr), "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConsoleStop,
    testing::Values(TConsoleStopCase{"CtrlC", {"CLI_TEST_CTRL_C_AFTER_PAGE=1"}, true},
                    TConsoleStopCase{"CtrlCWithoutOldOutput", {"CLI_TEST_CTRL_C_AFTER_PAGE=1"}, false},
                    TConsoleStopCase{"CtrlCAfterTheSecondPage", {"CLI_TEST_CTRL_C_AFTER_PAGE=2"}, true}),
    [](const testing::TestParamInfo<TConsoleStopCase>& info) { return std::string(info.param.Name); });

// Ctrl+C once the document is in place stops nothing: status 0, as on Linux.
TEST(ConsoleStopTooLate, DocumentInPlaceAnswersWritten) {
  if (const std::string why = NoTerminalReason(); !why.empty()) GTEST_SKIP() << why;
  TImageFolder folder;
  const std::vector<std::string> before = folder.Names();
  const TProgramRun run = RunInTerminal({.Program = HookedCliProgram(),
                                         .Args = {"-o", "out.pdf", "a.jpg", "b.jpg"},
                                         .Folder = folder.Path(),
                                         .Environment = {"CLI_TEST_CTRL_C_AFTER_RUN=1"}});
  EXPECT_EQ(run.ExitStatus, 0) << ConsoleText(run.Stderr);
  EXPECT_EQ(ConsoleText(run.Stderr), "");
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument({"a.jpg", "b.jpg"}));
  EXPECT_EQ(folder.Names(), before);
}

}  // namespace
}  // namespace clitest
