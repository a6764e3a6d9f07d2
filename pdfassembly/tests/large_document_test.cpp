// SPDX-License-Identifier: MIT
// A document past 2 GiB: every cross-reference offset, many beyond 32 bits of
// signed range, points at its object, and real readers open it and read the
// last page, which lies wholly past the 2 GiB mark. The two large images are
// real JPEGs followed by a hole that makes them sparse files of over 1 GiB:
// bytes after the end of an image are embedded too, and readers skip them.
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pdfassembly/convert.h"
#include "testsupport/document_check.h"
#include "testsupport/files.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/real_jpeg.h"
#include "testsupport/posix/shell.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;
namespace fs = std::filesystem;

constexpr uint64_t kTwoGiB = uint64_t{1} << 31;
constexpr uint64_t kLargeImageSize = uint64_t{1075} << 20;  // two of them pass 2 GiB

std::string MakeSparseJpeg(const TTempDir& dir, const std::string& name, int width, int height) {
  const std::string path = MakeRealJpeg(dir, name, width, height);
  if (truncate(path.c_str(), static_cast<off_t>(kLargeImageSize)) != 0) return {};
  return path;
}

TEST(LargeDocument, PastTwoGiBEveryOffsetIsRightAndReadersReadIt) {
  TTempDir dir;
  struct statvfs disk {};
  ASSERT_EQ(statvfs(dir.Path().c_str(), &disk), 0);
  if (static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize < 3 * kTwoGiB) {
    GTEST_SKIP() << "needs 6 GiB free in the temporary folder";
  }
  const std::string big1 = MakeSparseJpeg(dir, "big1.jpg", 120, 90);
  const std::string big2 = MakeSparseJpeg(dir, "big2.jpg", 90, 120);
  ASSERT_FALSE(big1.empty() || big2.empty());
  const std::string photo = MakeRealJpeg(dir, "photo.jpg", 96, 64);
  const std::string pdf = dir / "large.pdf";

  ASSERT_EQ(ConvertJpegsToPdf({big1, big2, photo}, pdf), crSuccess);
  ASSERT_GT(fs::file_size(pdf), kTwoGiB);
  EXPECT_EQ(CheckDocument(pdf, {{big1, 120, 90, false}, {big2, 90, 120, false}, {photo, 96, 64, false}}), "");

  ExpectReadersAccept(pdf, 3);

  // The last page's image, past 2 GiB, comes back byte for byte, and every
  // page renders.
  TCommandResult extracted = RunCommand("pdfimages -f 3 -l 3 -all " + Quoted(pdf) + " " + Quoted(dir / "img"));
  ASSERT_EQ(extracted.ExitCode, 0) << extracted.Output;
  ASSERT_TRUE(fs::exists(dir / "img-000.jpg")) << extracted.Output;
  EXPECT_TRUE(ReadFile(dir / "img-000.jpg") == ReadFile(photo));
  TCommandResult rendered = RunCommand("pdftoppm -r 72 -png " + Quoted(pdf) + " " + Quoted(dir / "page"));
  EXPECT_EQ(rendered.ExitCode, 0) << rendered.Output;
  for (const char* page : {"page-1.png", "page-2.png", "page-3.png"}) {
    EXPECT_TRUE(fs::exists(dir / page)) << page << rendered.Output;
  }
}

}  // namespace
