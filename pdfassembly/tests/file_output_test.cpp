// SPDX-License-Identifier: MIT
// The document's file stream: both ways of putting an image's bytes into the
// document give the same bytes, and each fails when the file is shorter than
// its size said. Small images go through the text buffer with the texts
// around them; bigger ones are copied through a buffer of their own, in
// pieces. The document is written in the input's folder or on another file
// system.
#include "file_output.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

#include "platform/posix/owned.h"
#include "testsupport/files.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using pdfassembly::TFileOutputStream;
using platform::posix::TOwnedDescriptor;

// Memory-backed shared memory: on Linux a file system of its own.
constexpr const char* kOtherFileSystem = "/dev/shm";

dev_t DeviceOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// Bytes that differ from place to place, so that a misplaced piece shows.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
  return bytes;
}

// Writes lead bytes of text, the file's first count bytes and a tail into
// outputPath; answers the file's copy's success and leaves the bytes written.
bool WriteThrough(const std::string& outputPath, size_t lead, const std::string& input, uint64_t count) {
  TOwnedDescriptor out(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  TOwnedDescriptor in(open(input.c_str(), O_RDONLY | O_CLOEXEC));
  if (!out.IsOpen() || !in.IsOpen()) return false;
  TFileOutputStream stream(out.Get());
  stream.Write(std::string(lead, 't'));
  bool copied = stream.CopyFromFile(in.Get(), count);
  stream.Write("tail");
  return stream.Flush() && copied;
}

class FileOutput : public ::testing::TestWithParam<bool> {
 protected:
  // The folder for the document: the input's own, or one on another file system.
  std::string OutputFolder() {
    if (!GetParam()) return dir.Path().string();
    if (DeviceOf(kOtherFileSystem) == 0 || DeviceOf(kOtherFileSystem) == DeviceOf(dir.Path())) {
      return {};
    }
    other = std::string(kOtherFileSystem) + "/" + dir.Path().filename().string();
    std::filesystem::create_directory(other);
    return other;
  }
  void TearDown() override {
    if (!other.empty()) std::filesystem::remove_all(other);
  }

  TTempDir dir;
  std::string other;
};

TEST_P(FileOutput, EveryWayGivesTheSameBytes) {
  const std::string folder = OutputFolder();
  if (folder.empty()) GTEST_SKIP() << kOtherFileSystem << " is not another file system here";
  const long page = sysconf(_SC_PAGESIZE);
  for (size_t size : {size_t{1000}, size_t{32 * 1024}, size_t{300'000}, size_t{3'000'000}}) {
    const std::string input = dir / "image.jpg";
    const std::string bytes = Pattern(size);
    WriteFile(input, bytes);
    // On a page boundary, just past one, and well inside a page.
    for (size_t lead : {size_t(page), size_t(page + 1), size_t{600}}) {
      const std::string output = folder + "/out.pdf";
      ASSERT_TRUE(WriteThrough(output, lead, input, size)) << size << " after " << lead;
      EXPECT_TRUE(ReadFile(output) == std::string(lead, 't') + bytes + "tail") << size << " after " << lead;
    }
  }
}

TEST_P(FileOutput, FileShorterThanItsSizeFailsEveryWay) {
  const std::string folder = OutputFolder();
  if (folder.empty()) GTEST_SKIP() << kOtherFileSystem << " is not another file system here";
  const long page = sysconf(_SC_PAGESIZE);
  for (size_t size : {size_t{1000}, size_t{300'000}}) {
    const std::string input = dir / "image.jpg";
    WriteFile(input, Pattern(size));
    for (size_t lead : {size_t(page), size_t{600}}) {
      EXPECT_FALSE(WriteThrough(folder + "/out.pdf", lead, input, size + 1)) << size << " after " << lead;
    }
  }
}

// Small images fill the buffer many times over; their bytes and the texts
// between them keep their order.
TEST_P(FileOutput, ManySmallImagesKeepTheirOrder) {
  const std::string folder = OutputFolder();
  if (folder.empty()) GTEST_SKIP() << kOtherFileSystem << " is not another file system here";
  const std::string input = dir / "image.jpg";
  const std::string bytes = Pattern(30'000);
  WriteFile(input, bytes);
  const std::string output = folder + "/out.pdf";
  std::string expected;
  {
    TOwnedDescriptor out(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    TOwnedDescriptor in(open(input.c_str(), O_RDONLY | O_CLOEXEC));
    TFileOutputStream stream(out.Get());
    for (int i = 0; i < 40; ++i) {
      const std::string text = "image " + std::to_string(i) + "\n";
      stream.Write(text);
      ASSERT_TRUE(stream.CopyFromFile(in.Get(), bytes.size())) << i;
      expected += text + bytes;
    }
    ASSERT_TRUE(stream.Flush());
  }
  EXPECT_TRUE(ReadFile(output) == expected);
}

// A full disk at several points of a copy, by both ways of copying.
TEST_P(FileOutput, FullDiskFailsEveryWay) {
  const std::string folder = OutputFolder();
  if (folder.empty()) GTEST_SKIP() << kOtherFileSystem << " is not another file system here";
  const long page = sysconf(_SC_PAGESIZE);
  const std::string input = dir / "image.jpg";
  WriteFile(input, Pattern(300'000));
  for (size_t lead : {size_t(page), size_t{600}}) {
    for (rlim_t limit : {rlim_t(lead + 10'000), rlim_t(lead + 299'999)}) {
      int answer =
          RunWithDiskFullAt(limit, [&] { return WriteThrough(folder + "/out.pdf", lead, input, 300'000) ? 1 : 0; });
      EXPECT_EQ(answer, 0) << "limit " << limit << " after " << lead;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, FileOutput, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OtherFileSystem" : "SameFileSystem"; });

}  // namespace
