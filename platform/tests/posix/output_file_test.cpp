// SPDX-License-Identifier: MIT
// The output on POSIX systems: both ways of appending a file's bytes give the
// same bytes, and each fails when the file is shorter than asked. Small
// sources go through the text buffer with the texts around them; bigger ones
// are copied through a buffer of their own, in pieces. The output is written
// in the source's folder or on another file system.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/posix/owned.h"
#include "testsupport/files.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using platform::TFailureKind;
using platform::TOutputFile;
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

// Writes lead bytes of text, count bytes of the file from offset and a tail
// into outputPath; answers how the append went (or the first failure after)
// and leaves the bytes written.
platform::TResult<void> WriteThrough(const std::string& outputPath, size_t lead, const std::string& input,
                                     uint64_t count, uint64_t offset = 0) {
  TOwnedDescriptor out(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  TOwnedDescriptor in(open(input.c_str(), O_RDONLY | O_CLOEXEC));
  if (!out.IsOpen() || !in.IsOpen()) return platform::Failure(TFailureKind::System, "cannot open");
  TOutputFile output(out.Get());
  const std::string text(lead, 't');
  if (platform::TResult<void> written = output.Write(text.data(), text.size()); !written) return written;
  if (platform::TResult<void> appended = output.Append(in.Get(), offset, count); !appended) return appended;
  if (platform::TResult<void> written = output.Write("tail", 4); !written) return written;
  return output.Flush();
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
      // From an offset: the rest of the file, up to its end.
      ASSERT_TRUE(WriteThrough(output, lead, input, size - 999, 999)) << size << " after " << lead;
      EXPECT_TRUE(ReadFile(output) == std::string(lead, 't') + bytes.substr(999) + "tail") << size << " after " << lead;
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
      for (uint64_t offset : {uint64_t{0}, uint64_t{500}}) {
        const platform::TResult<void> appended =
            WriteThrough(folder + "/out.pdf", lead, input, size + 1 - offset, offset);
        ASSERT_FALSE(appended) << size << " after " << lead;
        EXPECT_EQ(appended.Failure().Kind, TFailureKind::Changed) << size << " after " << lead;
      }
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
    TOutputFile output(out.Get());
    for (int i = 0; i < 40; ++i) {
      const std::string text = "image " + std::to_string(i) + "\n";
      ASSERT_TRUE(output.Write(text.data(), text.size()));
      ASSERT_TRUE(output.Append(in.Get(), 0, bytes.size())) << i;
      expected += text + bytes;
    }
    ASSERT_TRUE(output.Flush());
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
      int answer = RunWithDiskFullAt(limit, [&] {
        const platform::TResult<void> appended = WriteThrough(folder + "/out.pdf", lead, input, 300'000);
        return appended ? 1 : appended.Failure().Kind == TFailureKind::System ? 0 : 2;
      });
      EXPECT_EQ(answer, 0) << "limit " << limit << " after " << lead;
    }
  }
}

// Which side failed is told apart: a source that cannot be read fails
// Unreadable, with the system's code, never as the output's own failure; a
// stop asked for fails a copy in pieces before its first, and the output
// keeps only what came before.
TEST(OutputFile, TellsTheSourcesFailureAndTheStopApart) {
  TTempDir dir;
  const std::string input = dir / "image.jpg";
  WriteFile(input, Pattern(300'000));
  const std::string output = dir / "out.pdf";
  for (uint64_t count : {uint64_t{1000}, uint64_t{300'000}}) {
    TOwnedDescriptor out(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    TOwnedDescriptor folder(open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(out.IsOpen() && folder.IsOpen());
    TOutputFile file(out.Get());
    const platform::TResult<void> appended = file.Append(folder.Get(), 0, count);
    ASSERT_FALSE(appended) << count;
    EXPECT_EQ(appended.Failure().Kind, TFailureKind::Unreadable) << count;
    EXPECT_EQ(appended.Failure().SystemCode, EISDIR) << count;
  }
  std::atomic<bool> stop{true};
  {
    TOwnedDescriptor out(open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    TOwnedDescriptor in(open(input.c_str(), O_RDONLY | O_CLOEXEC));
    TOutputFile file(out.Get(), &stop);
    ASSERT_TRUE(file.Write("lead", 4));
    const platform::TResult<void> appended = file.Append(in.Get(), 0, 300'000);
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.Failure().Kind, TFailureKind::Stopped);
  }
  EXPECT_EQ(ReadFile(output), "lead");
}

INSTANTIATE_TEST_SUITE_P(Folders, FileOutput, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OtherFileSystem" : "SameFileSystem"; });

}  // namespace
