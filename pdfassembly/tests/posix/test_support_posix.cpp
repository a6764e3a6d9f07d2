// SPDX-License-Identifier: MIT
// Fixtures of the library's tests that only POSIX systems offer: child
// processes, limits, another user, the shell.
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "pdfassembly/convert.h"
#include "test_support.h"

namespace testsupport {

// mkdtemp fills in the six X's in place, so the pattern has to be a writable string of our own;
// the folder already exists when its path is returned.
fs::path MakeTempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Output holds standard output and error together, in the order written. ExitCode is -1 when popen
// fails or the shell dies from a signal; a program that isn't installed gives the shell's 127.
TCommandResult RunCommand(const std::string& command) {
  TCommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) result.Output.append(chunk.data(), n);
  int status = pclose(pipe);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped quote
  // and opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Whatever prepare changes, such as limits or the user, ends with the child. The answer comes back
// through a pipe because an exit status keeps only 8 bits. -1500 means prepare failed, -2000 that
// there was no pipe or no whole answer, so body should return neither.
int RunInChild(const std::function<int()>& body, const std::function<bool()>& prepare) {
  int channel[2];
  if (pipe(channel) != 0) return -2000;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    int answer = (!prepare || prepare()) ? body() : -1500;
    (void)!write(channel[1], &answer, sizeof answer);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(0);
  }
  // While the parent holds a write end, read would never see the end of the pipe if the child died
  // without answering.
  close(channel[1]);
  int answer = -2000;
  if (read(channel[0], &answer, sizeof answer) != sizeof answer) answer = -2000;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return answer;
}

std::string RunInChildForText(const std::function<std::string()>& body, const std::function<bool()>& prepare) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const std::string answer = (!prepare || prepare()) ? body() : "child could not prepare";
    (void)!write(channel[1], answer.data(), answer.size());
    _exit(0);
  }
  close(channel[1]);
  std::string answer;
  char chunk[4096];
  // Reading to the end comes before waitpid: a child with more text than the pipe holds blocks
  // until someone reads it.
  ssize_t n;
  while ((n = read(channel[0], chunk, sizeof chunk)) > 0) answer.append(chunk, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Text received before a fatal signal is dropped, so a partial answer can't pass for a whole
  // one.
  return WIFEXITED(status) ? answer : "child died";
}

std::function<bool()> DiskFullAt(uint64_t limit) {
  return [limit] {
    // By default SIGXFSZ kills the process; ignored, it lets the write past the limit fail with
    // EFBIG. The limit counts bytes per file, not in total, and doesn't touch the answer's pipe.
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, limit};
    return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
  };
}

int RunWithDiskFullAt(uint64_t limit, const std::function<int()>& body) { return RunInChild(body, DiskFullAt(limit)); }

int ConvertWithDiskFullAt(uint64_t limit, const std::vector<std::string>& paths, const std::string& output) {
  return RunWithDiskFullAt(limit, [&] { return pdfassembly::ConvertJpegsToPdf(paths, output); });
}

bool BecomeUnprivileged() {
  if (geteuid() != 0) return true;  // already an ordinary user
  // Groups go first, since after setresuid the process may no longer change them. Setting the
  // real, effective and saved ids rules out a way back, so call this in a child.
  return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0;
}

std::string MakeRealJpeg(const TTempDir& dir, const std::string& name, int width, int height,
                         const std::string& options) {
  // A colourful gradient so the encoder has real work and every pixel differs.
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Scales to the full range: at width 64, x = 63 gives 255. The max avoids dividing by zero
      // for a single column.
      ppm += static_cast<char>(x * 255 / std::max(1, width - 1));
      ppm += static_cast<char>(y * 255 / std::max(1, height - 1));
      ppm += static_cast<char>((x + y) % 256);
    }
  }
  std::string source = dir / (name + ".ppm");
  std::string jpeg = dir / name;
  WriteFile(source, ppm);
  TCommandResult made = RunCommand("cjpeg -quality 85 " + options + " -outfile " + Quoted(jpeg) + " " + Quoted(source));
  if (made.ExitCode != 0) throw std::runtime_error("cjpeg failed: " + made.Output);
  fs::remove(source);
  return jpeg;
}

void ExpectReadersAccept(const std::string& pdf, int pages, const std::string& version) {
  TCommandResult check = RunCommand("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
  EXPECT_NE(check.Output.find("No syntax or stream encoding errors"), std::string::npos) << check.Output;
  TCommandResult info = RunCommand("pdfinfo " + Quoted(pdf));
  EXPECT_EQ(info.ExitCode, 0) << info.Output;
  // The dot is escaped and the line end included, so "1.3" matches neither "1x3" nor "1.30";
  // below, 1 page doesn't match 12.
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
    if (line == "warning: ICC support is not available" || line.starts_with("page ")) continue;
    complaints += line + "\n";
  }
  return complaints;
}

}  // namespace testsupport
