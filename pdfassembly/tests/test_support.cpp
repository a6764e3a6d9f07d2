// Fixtures shared by the library's tests.
#include "test_support.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <regex>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <algorithm>

#include <gtest/gtest.h>

#include "pdfassembly/convert.h"

namespace testsupport {

TTempDir::TTempDir() {
  std::string pattern = (fs::temp_directory_path() / "pdfassembly-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ignored;
  // Tests may leave read-only modes behind; make everything removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TTempDir::Names() const { return NamesIn(path_); }

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Word(uint16_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

std::string Segment(uint16_t marker, const std::string& body) {
  return Word(marker) + Word(static_cast<uint16_t>(body.size() + 2)) + body;
}

std::string FrameHeader(uint16_t marker, uint16_t width, uint16_t height, uint8_t components) {
  std::string body = "\x08" + Word(height) + Word(width) + static_cast<char>(components);
  for (uint8_t c = 1; c <= components; ++c) body += std::string{static_cast<char>(c), '\x11', '\0'};
  return Segment(marker, body);
}

std::string JpegHeader(uint16_t width, uint16_t height, uint8_t components, uint16_t frameMarker) {
  const std::string jfif("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  return Word(0xFFD8) + Segment(0xFFE0, jfif) + FrameHeader(frameMarker, width, height, components);
}

std::string ScanHeader() {
  return Segment(0xFFDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
}

std::string WholeImage(const std::string& header, size_t size) {
  std::string bytes = header + ScanHeader();
  if (bytes.size() + 2 > size) return PaddedTo(header, size);
  bytes.resize(size - 2, '\0');
  return bytes + "\xFF\xD9";
}

std::string IccProfile(const std::string& colourSpace, size_t size, char filler) {
  std::string profile(size, filler);
  for (int k = 0; k < 4; ++k) profile[static_cast<size_t>(k)] = static_cast<char>(size >> (24 - 8 * k));
  profile.replace(16, 4, colourSpace);
  return profile;
}

std::string IccSegments(const std::string& profile, size_t chunks) {
  std::string segments;
  const size_t piece = (profile.size() + chunks - 1) / chunks;
  for (size_t k = 0; k < chunks; ++k) {
    const std::string data = profile.substr(std::min(profile.size(), k * piece), piece);
    segments += Segment(0xFFE2, std::string("ICC_PROFILE\0", 12) + static_cast<char>(k + 1) +
                                    static_cast<char>(chunks) + data);
  }
  return segments;
}

std::string JpegFile(uint16_t width, uint16_t height, uint8_t components, size_t size, uint16_t frameMarker) {
  return WholeImage(JpegHeader(width, height, components, frameMarker), size);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

std::string ExifData(bool bigEndian, const std::vector<TExifEntry>& entries, uint32_t ifdOffset) {
  auto word = [bigEndian](uint16_t v) {
    return bigEndian ? Word(v) : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  auto longWord = [&](uint32_t v) {
    const std::string high = word(static_cast<uint16_t>(v >> 16)), low = word(static_cast<uint16_t>(v));
    return bigEndian ? high + low : low + high;
  };
  std::string tiff = std::string(bigEndian ? "MM\0*" : "II*\0", 4) + longWord(ifdOffset);
  tiff.resize(std::max<size_t>(tiff.size(), ifdOffset), '\0');
  tiff += word(static_cast<uint16_t>(entries.size()));
  for (const TExifEntry& e : entries) {
    tiff += word(e.Tag) + word(e.Type) + longWord(e.Count) + word(e.Value) + std::string(2, '\0');
  }
  tiff += longWord(0);
  return std::string("Exif\0\0", 6) + tiff;
}

std::string ExifSegment(uint16_t orientation, bool bigEndian) {
  return Segment(0xFFE1, ExifData(bigEndian, {{kOrientationTag, kShortType, 1, orientation}}));
}

std::string PaddedTo(std::string bytes, size_t size) {
  if (bytes.size() < size) bytes.resize(size, '\0');
  return bytes;
}

std::string MakeRealJpeg(const TTempDir& dir, const std::string& name, int width, int height,
                         const std::string& options) {
  // A colourful gradient so the encoder has real work and every pixel differs.
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ppm += static_cast<char>(x * 255 / std::max(1, width - 1));
      ppm += static_cast<char>(y * 255 / std::max(1, height - 1));
      ppm += static_cast<char>((x + y) % 256);
    }
  }
  std::string source = dir / (name + ".ppm");
  std::string jpeg = dir / name;
  WriteFile(source, ppm);
  TCommandResult made =
      RunCommand("cjpeg -quality 85 " + options + " -outfile " + Quoted(jpeg) + " " + Quoted(source));
  if (made.ExitCode != 0) throw std::runtime_error("cjpeg failed: " + made.Output);
  fs::remove(source);
  return jpeg;
}

std::string TestData(const std::string& name) { return std::string(TESTDATA_DIR) + "/" + name; }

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
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int RunInChild(const std::function<int()>& body, const std::function<bool()>& prepare) {
  int channel[2];
  if (pipe(channel) != 0) return -2000;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    int answer = (!prepare || prepare()) ? body() : -1500;
    (void)!write(channel[1], &answer, sizeof answer);
    _exit(0);
  }
  close(channel[1]);
  int answer = -2000;
  if (read(channel[0], &answer, sizeof answer) != sizeof answer) answer = -2000;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return answer;
}

std::string RunInChildForText(const std::function<std::string()>& body,
                              const std::function<bool()>& prepare) {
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
  ssize_t n;
  while ((n = read(channel[0], chunk, sizeof chunk)) > 0) answer.append(chunk, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? answer : "child died";
}

std::function<bool()> DiskFullAt(uint64_t limit) {
  return [limit] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit fileSize{limit, limit};
    return setrlimit(RLIMIT_FSIZE, &fileSize) == 0;
  };
}

int RunWithDiskFullAt(uint64_t limit, const std::function<int()>& body) {
  return RunInChild(body, DiskFullAt(limit));
}

int ConvertWithDiskFullAt(uint64_t limit, const std::vector<std::string>& paths,
                          const std::string& output) {
  return RunWithDiskFullAt(limit, [&] { return pdfassembly::ConvertJpegsToPdf(paths, output); });
}

void ExpectReadersAccept(const std::string& pdf, int pages, const std::string& version) {
  TCommandResult check = RunCommand("qpdf --check " + Quoted(pdf));
  EXPECT_EQ(check.ExitCode, 0) << check.Output;
  EXPECT_NE(check.Output.find("No syntax or stream encoding errors"), std::string::npos)
      << check.Output;
  TCommandResult info = RunCommand("pdfinfo " + Quoted(pdf));
  EXPECT_EQ(info.ExitCode, 0) << info.Output;
  EXPECT_TRUE(std::regex_search(info.Output, std::regex("PDF version: +" + std::regex_replace(version, std::regex("\\."), "\\.") + "\n"))) << info.Output;
  EXPECT_TRUE(std::regex_search(info.Output, std::regex("Pages: +" + std::to_string(pages) + "\n")))
      << info.Output;
}

std::string Outcome(const pdfassembly::TConvertReport& report) {
  return std::to_string(report.Result) + " " + report.OutputReason;
}

bool BecomeUnprivileged() {
  if (geteuid() != 0) return true;  // already an ordinary user
  return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
         setresuid(65534, 65534, 65534) == 0;
}

}  // namespace testsupport
