// A document written to another file system than its images', where the kernel
// refuses copy_file_range and the image data takes another way.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "pdfassembly/convert.h"
#include "test_support.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;

// Memory-backed shared memory folder: on Linux a file system of its own.
constexpr const char* kOtherFileSystem = "/dev/shm";

dev_t DeviceOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

TEST(CrossFileSystem, DocumentIsTheSameAsOnTheImagesFileSystem) {
  TTempDir dir;
  if (DeviceOf(kOtherFileSystem) == 0 || DeviceOf(kOtherFileSystem) == DeviceOf(dir.Path())) {
    GTEST_SKIP() << kOtherFileSystem << " is missing or on the temporary folder's file system";
  }
  // Small images go out with the texts; big ones are copied by the kernel, and
  // the way chosen for the first big one must serve the later ones.
  const std::string big1 = dir / "big1.jpg", big2 = dir / "big2.jpg";
  WriteFile(big1, PaddedTo(JpegHeader(640, 480, 3), 100'000));
  WriteFile(big2, PaddedTo(JpegHeader(800, 600, 4), 2'000'000));
  const std::vector<std::string> images = {
      MakeRealJpeg(dir, "a.jpg", 64, 48), big1, MakeRealJpeg(dir, "b.jpg", 320, 200, "-progressive"),
      big2, MakeRealJpeg(dir, "c.jpg", 17, 9)};
  const std::string here = dir / "here.pdf";
  ASSERT_EQ(ConvertJpegsToPdf(images, here), crSuccess);

  // The destination folder is removed with the temporary folder's lifetime.
  const std::string otherDir = std::string(kOtherFileSystem) + "/" + dir.Path().filename().string();
  ASSERT_TRUE(std::filesystem::create_directory(otherDir));
  struct TRemove {
    std::string Path;
    ~TRemove() { std::filesystem::remove_all(Path); }
  } removeOther{otherDir};
  const std::string there = otherDir + "/there.pdf";
  ASSERT_EQ(ConvertJpegsToPdf(images, there), crSuccess);
  const std::string document = ReadFile(there);
  EXPECT_EQ(document, ReadFile(here));
  for (const std::string& image : images) {
    EXPECT_NE(document.find("stream\n" + ReadFile(image) + "endstream\n"), std::string::npos) << image;
  }
  EXPECT_EQ(std::filesystem::directory_iterator(otherDir)->path().filename(), "there.pdf");
}

}  // namespace
