// SPDX-License-Identifier: MIT
// The words beside every result: why each unusable image is refused, and why
// an output could not be created or written. Every unusable image is named
// before anything is written.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "conversion_fixtures.h"
#include "pdfassembly/convert.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/child_process.h"
#include "testsupport/temp_folder.h"

namespace {

using namespace testsupport;
using pdfassemblytest::Outcome;
using namespace pdfassembly;
namespace fs = std::filesystem;

// These tests pin down the exact reason text and result number a conversion reports. Two tables
// feed parameterised tests: one of images that cannot be used, one of outputs that cannot be
// created or replaced. Each row builds its situation in a new temporary folder, runs
// ConvertJpegsToPdfReporting and then compares the report, the names in the folder and the old
// output's bytes with what was there before. Situations that need another user, a file-size limit
// or a small file system run in a child process that sends its result back as text. The last
// fixture follows progress calls and stop requests through a conversion of three images.
const std::string kSoi = Bytes({0xFF, 0xD8});

// A file image.jpg of the given bytes in dir.
std::function<std::string(const TTempDir&)> FileOf(std::string bytes) {
  // The bytes are captured by value because the closure outlives this call: it is stored in the
  // table and runs later, once the test has a folder to write into.
  return [bytes](const TTempDir& dir) {
    const std::string path = dir / "image.jpg";
    WriteFile(path, bytes);
    return path;
  };
}

// A frame header of another kind first, then scan data: the search runs off
// the end without meeting an accepted frame header.
std::string OnlyFrame(uint16_t marker) {
  // The scan segment's ten zeros and the 40 bytes of 0x12 contain no 0xFF, so nothing after the
  // first frame header can be taken for a further marker.
  return kSoi + FrameHeader(marker, 64, 48, 3) + Segment(0xFFDA, std::string(10, '\0')) + std::string(40, '\x12');
}

// One row of the table. Name becomes part of the test's name, so it must be unique and hold only
// letters and digits; Reason is compared as a whole, not searched for.
struct TUnusableCase {
  const char* Name;
  // Runs inside the test, before the folder's names are recorded, so whatever it creates counts as
  // already there. It may also create nothing, as the rows for a missing file and an empty path
  // do.
  std::function<std::string(const TTempDir&)> Make;  // makes the image, answers its path
  std::string Reason;
};

// Many rows have several defects, and the expected text fixes which one is named. JpegHeader(64,
// 48, 1) has no scan either, yet the colour component count is reported. The cuts are exact:
// JpegHeader with three components is 39 bytes, 20 of them before the frame header, so substr(0,
// 26) keeps the frame's marker, length, precision and one byte of its height. The segment length
// 0x7FFF claims 32,767 bytes where four follow it.
std::vector<TUnusableCase> UnusableCases() {
  return {
      {"Missing", [](const TTempDir& dir) { return dir / "missing.jpg"; }, "No such file or directory"},
      {"EmptyPath", [](const TTempDir&) { return std::string(); }, "empty path"},
      {"InMissingFolder", [](const TTempDir& dir) { return dir / "nowhere/a.jpg"; }, "No such file or directory"},
      {"UnderAFile",
       [](const TTempDir& dir) {
         // A regular file used as a folder in the path gives a different system error from a
         // folder that does not exist, which the row before covers.
         WriteFile(dir / "plain", "x");
         return dir / "plain/a.jpg";
       },
       "Not a directory"},
      {"Folder",
       [](const TTempDir& dir) {
         // The name ends in .jpg, so only the kind of file can be the ground for refusing it.
         fs::create_directory(dir / "folder.jpg");
         return dir / "folder.jpg";
       },
       "not a regular file (folder)"},
      {"Fifo",
       [](const TTempDir& dir) {
         // No process ever writes to this FIFO. An ordinary blocking open for reading would wait
         // for a writer and hang the test, so its kind has to be found without one.
         mkfifo((dir / "fifo.jpg").c_str(), 0644);
         return dir / "fifo.jpg";
       },
       "not a regular file (FIFO)"},
      {"CharacterDevice", [](const TTempDir&) { return std::string("/dev/null"); },
       "not a regular file (character device)"},
      {"EmptyFile", FileOf(""), "not a JPEG file"},
      {"PngNamedJpg", FileOf("\x89PNG\r\n\x1a\n" + std::string(100, '\0')), "not a JPEG file"},
      {"OnlyStartOfImage", FileOf(kSoi), "cut short inside its header"},
      {"FrameHeaderCutShort", FileOf(JpegHeader(64, 48, 3).substr(0, 26)), "cut short inside its header"},
      {"SegmentLengthPastTheEnd", FileOf(kSoi + Bytes({0xFF, 0xE0, 0x7F, 0xFF}) + "JFIF"),
       "cut short inside its header"},
      {"EndOfImageBeforeAnyFrame", FileOf(kSoi + Bytes({0xFF, 0xD9}) + FrameHeader(0xFFC0, 64, 48, 3)),
       "no frame header before its end-of-image marker"},
      {"FillBytes", FileOf(kSoi + Bytes({0xFF, 0xFF}) + FrameHeader(0xFFC0, 64, 48, 3)),
       "fill bytes where its frame header should be"},
      {"Greyscale", FileOf(JpegHeader(64, 48, 1)), "1 colour component (greyscale) where 3 or 4 are needed"},
      {"TwoComponents", FileOf(JpegHeader(64, 48, 2)), "2 colour components where 3 or 4 are needed"},
      {"FiveComponents", FileOf(JpegHeader(64, 48, 5)), "5 colour components where 3 or 4 are needed"},
      {"ExtendedSequential", FileOf(OnlyFrame(0xFFC1)),
       "extended sequential (12-bit capable) JPEG (SOF1), which this program does not embed"},
      {"Lossless", FileOf(OnlyFrame(0xFFC3)), "lossless JPEG (SOF3), which this program does not embed"},
      {"Hierarchical", FileOf(OnlyFrame(0xFFC5)),
       "hierarchical (differential sequential) JPEG (SOF5), which this program does not embed"},
      {"ArithmeticCoded", FileOf(OnlyFrame(0xFFC9)),
       "arithmetic-coded sequential JPEG (SOF9), which this program does not embed"},
      {"ArithmeticProgressive", FileOf(OnlyFrame(0xFFCA)),
       "arithmetic-coded progressive JPEG (SOF10), which this program does not embed"},
      {"HierarchicalArithmetic", FileOf(OnlyFrame(0xFFCF)),
       "hierarchical arithmetic-coded (differential lossless) JPEG (SOF15), which this program does not embed"},
      // The first frame header of another kind is named, even when the search
      // ends at fill bytes or the end of the image.
      {"ArithmeticThenEndOfImage", FileOf(kSoi + FrameHeader(0xFFC9, 9, 9, 3) + Bytes({0xFF, 0xD9})),
       "arithmetic-coded sequential JPEG (SOF9), which this program does not embed"},
      {"TwelveBitProgressive",
       FileOf(kSoi + Bytes({0xFF, 0xC2, 0x00, 0x11, 0x0C, 0x01, 0xE0, 0x02, 0x80, 0x03}) + std::string(9, '\x11')),
       "12-bit samples where 8-bit are needed"},
      {"ZeroWidth", FileOf(JpegHeader(0, 48, 3)), "a frame of width or height 0"},
      {"ZeroHeight", FileOf(JpegHeader(64, 0, 4)), "a frame of width or height 0"},
      // Photos cut short: found by the check before the image data begins,
      // and by the copy (which reads every byte anyway) after that.
      {"CutAfterTheFrameHeader", FileOf(JpegHeader(64, 48, 3)), "cut short before its image data"},
      {"CutInsideTheScanHeader", FileOf(JpegHeader(64, 48, 3) + ScanHeader().substr(0, 9)),
       "cut short before its image data"},
      {"EndOfImageBeforeTheScan", FileOf(JpegHeader(64, 48, 3) + Bytes({0xFF, 0xD9})),
       "cut short before its image data"},
      {"GarbageWhereAMarkerBelongs", FileOf(JpegHeader(64, 48, 3) + "\x12\x34" + ScanHeader()),
       "cut short before its image data"},
      {"CutInTheImageData", FileOf(JpegHeader(64, 48, 3) + ScanHeader() + std::string(300, '\x55')),
       "cut short: its image data ends without an end-of-image marker"},
      // Copied through the big-file buffer, in several pieces.
      {"BigPhotoCutInTheImageData", FileOf(JpegHeader(64, 48, 3) + ScanHeader() + std::string(3 << 20, '\x55')),
       "cut short: its image data ends without an end-of-image marker"},
      // The end-of-image marker of the EXIF thumbnail lies before the frame.
      {"OnlyTheThumbnailEnds",
       FileOf(kSoi + Segment(0xFFE1, std::string("Exif\0\0", 6) + JpegFile(8, 8, 3, 200)) +
              FrameHeader(0xFFC0, 64, 48, 3) + ScanHeader() + std::string(300, '\x55')),
       "cut short: its image data ends without an end-of-image marker"},
  };
}

// Test lists and failure messages show a row by its name.
void PrintTo(const TUnusableCase& c, std::ostream* os) { *os << c.Name; }

// Holds no state: each row makes its own folder in the test body, so rows cannot affect one
// another.
class UnusableImage : public ::testing::TestWithParam<TUnusableCase> {};

// The bad image stands between two uses of a good one, so its position, counted from 0, is 1. That
// differs both from the first image and from the number of images.
TEST_P(UnusableImage, IsReportedWithItsReasonAndNothingIsWritten) {
  const TUnusableCase& c = GetParam();
  TTempDir dir;
  const std::string good = dir / "good.jpg";
  WriteFile(good, JpegFile(64, 48, 3, 500));
  const std::string bad = c.Make(dir);
  const std::string output = dir / "out.pdf";
  // The output exists beforehand so that an early truncation or replacement shows up as changed
  // bytes, not just as a new name.
  WriteFile(output, "old document");
  // Recorded after the image and the old output are made; taken any earlier, the test's own files
  // would look like leftovers.
  const auto before = dir.Names();

  const TConvertReport report = ConvertJpegsToPdfReporting({good, bad, good}, output);
  EXPECT_EQ(dir.Names(), before) << "nothing left beside the output";
  // For unusable images the result is the position of the first one; the failures of the output
  // further down are negative, so the two cannot be confused.
  EXPECT_EQ(report.Result, 1);
  // An assertion that stops the test, because the next lines index the first element.
  ASSERT_EQ(report.UnusableImages.size(), 1u);
  EXPECT_EQ(report.UnusableImages[0].Position, 1u);
  EXPECT_EQ(report.UnusableImages[0].Reason, c.Reason);
  EXPECT_EQ(ReadFile(output), "old document");
  // The plain call has no report to carry a reason, but must give the same number.
  EXPECT_EQ(ConvertJpegsToPdf({good, bad, good}, output), 1);
}

// The generator replaces the default numbering with the row's name, so that a single row can be
// picked by a test filter.
INSTANTIATE_TEST_SUITE_P(Reasons, UnusableImage, ::testing::ValuesIn(UnusableCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Of the five paths, those at 1, 3 and 4 are unusable, each for a different reason. Three entries
// in that order show that the check goes on after the first bad image and that the good ones
// between them still count towards the positions.
TEST(UnusableImages, EveryOneIsReportedInListOrderBeforeAnythingIsWritten) {
  TTempDir dir;
  const std::string good = dir / "good.jpg";
  WriteFile(good, JpegFile(64, 48, 3, 500));
  const std::string grey = dir / "grey.jpg";
  WriteFile(grey, JpegHeader(64, 48, 1));
  const std::string text = dir / "notes.jpg";
  WriteFile(text, "shopping list");
  const std::string output = dir / "out.pdf";
  // No output exists in this test, so an unchanged list of names also shows that none was created.
  const auto before = dir.Names();

  const TConvertReport report = ConvertJpegsToPdfReporting({good, grey, good, dir / "gone.jpg", text}, output);
  EXPECT_EQ(report.Result, 1);
  ASSERT_EQ(report.UnusableImages.size(), 3u);
  EXPECT_EQ(report.UnusableImages[0].Position, 1u);
  EXPECT_EQ(report.UnusableImages[1].Position, 3u);
  EXPECT_EQ(report.UnusableImages[1].Reason, "No such file or directory");
  EXPECT_EQ(report.UnusableImages[2].Position, 4u);
  EXPECT_EQ(report.UnusableImages[2].Reason, "not a JPEG file");
  EXPECT_EQ(dir.Names(), before);
  // The window's call answers the first position, as ever.
  EXPECT_EQ(ConvertJpegsToPdf({good, grey, good, dir / "gone.jpg", text}, output), 1);
}

// Root reads files whatever their mode, so the conversion has to run as another user, and only a
// process that starts as root can switch to one.
TEST(UnusableImages, UnreadableImageNamesTheSystemsReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file another user may not read";
  TTempDir dir;
  // Opens the folder itself to everyone, so that the refusal comes from the image's mode and not
  // from the way to it.
  fs::permissions(dir.Path(), fs::perms::all);
  const std::string secret = dir / "secret.jpg";
  WriteFile(secret, JpegFile(64, 48, 3, 500));
  fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
  // The switch of user happens in the child alone; this process stays root and can still remove
  // the folder afterwards.
  const std::string reason = RunInChildForText(
      [&] {
        TConvertReport report = ConvertJpegsToPdfReporting({secret}, dir / "out.pdf");
        // Answering a word of its own for an empty list avoids indexing it and makes an unexpected
        // success readable in the failure message.
        return report.UnusableImages.empty() ? "accepted" : report.UnusableImages[0].Reason;
      },
      BecomeUnprivileged);
  EXPECT_EQ(reason, "Permission denied");
}

// One row of the second table. Output receives the listed image's path as well, since some rows
// use that image, or a hard link to it, as the output.
struct TOutputCase {
  const char* Name;
  // Prepares the folder and answers the output path.
  std::function<std::string(const TTempDir&, const std::string& image)> Output;
  // In the form Outcome gives: the number, a space, the reason. The image's path changes with
  // every temporary folder, hence the placeholder.
  std::string Expected;        // result and reason; IMAGE stands for the listed image's path
  // Defaults to false so that only the rows about replacing documents need to state it.
  bool OnlyDocuments = false;  // TConvertOptions::ReplaceOnlyDocuments
};

// A file name in dir holding bytes, as the output.
std::function<std::string(const TTempDir&, const std::string&)> ExistingOutput(std::string name, std::string bytes) {
  // The image's path is ignored; the parameter is there so that the closure fits
  // TOutputCase::Output.
  return [name, bytes](const TTempDir& dir, const std::string&) {
    WriteFile(dir / name, bytes);
    return dir / name;
  };
}

// Every file of dir (not below it) with its bytes, by name.
std::map<std::string, std::string> Contents(const TTempDir& dir) {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
    // symlink_status looks at the entry itself and does not follow it. A link pointing to itself
    // is therefore skipped instead of failing, and a link that was replaced by a regular file
    // would appear as a new entry.
    if (fs::is_regular_file(entry.symlink_status())) {
      contents[entry.path().filename().string()] = ReadFile(entry.path().string());
    }
  }
  return contents;
}

// The rows without the last field run with ReplaceOnlyDocuments off. With it on, the file's first
// bytes decide and its name does not: "out.pdf" holding only the four bytes "%PDF", or a
// lower-case signature, is refused. The last row has two grounds for refusal, being a listed image
// and no document, and fixes that the first is the one named.
std::vector<TOutputCase> OutputCases() {
  return {
      {"NoOutputPath", [](const TTempDir&, const std::string&) { return std::string(); }, "-1 no output path"},
      {"Folder",
       [](const TTempDir& dir, const std::string&) {
         fs::create_directory(dir / "folder");
         return dir / "folder";
       },
       "-1 Is a directory"},
      {"FormOfAFolder", [](const TTempDir& dir, const std::string&) { return dir / "out.pdf/"; }, "-1 Is a directory"},
      {"MissingFolder", [](const TTempDir& dir, const std::string&) { return dir / "nowhere/out.pdf"; },
       "-1 No such file or directory"},
      {"Device", [](const TTempDir&, const std::string&) { return std::string("/dev/null"); },
       "-1 not a regular file (character device)"},
      {"LinkLoop",
       [](const TTempDir& dir, const std::string&) {
         // Target and link are the same path, so following it never arrives at a file.
         fs::create_symlink(dir / "loop.pdf", dir / "loop.pdf");
         return dir / "loop.pdf";
       },
       "-1 Too many levels of symbolic links"},
      {"TheListedImage", [](const TTempDir&, const std::string& image) { return image; },
       "-1 would overwrite the listed image IMAGE"},
      {"TheListedImageByAHardLink",
       [](const TTempDir& dir, const std::string& image) {
         // Another name for the same file: comparing path texts would miss it, and writing there
         // would destroy the image being read.
         fs::create_hard_link(image, dir / "same.jpg");
         return dir / "same.jpg";
       },
       "-1 would overwrite the listed image IMAGE"},
      // Where only documents may be replaced: a photo the shell made the
      // output ("-o *.jpg"), any other file, one too short to begin a
      // document, and the file a link names.
      {"PhotoNotADocument", ExistingOutput("photo.jpg", PaddedTo(JpegHeader(64, 48, 3), 500)),
       "-1 is not a PDF document; not replaced", true},
      {"TextNotADocument", ExistingOutput("notes.txt", "shopping list\n"), "-1 is not a PDF document; not replaced",
       true},
      {"TooShortForADocument", ExistingOutput("out.pdf", "%PDF"), "-1 is not a PDF document; not replaced", true},
      {"SignatureInOtherCase", ExistingOutput("out.pdf", "%pdf-1.4\n"), "-1 is not a PDF document; not replaced", true},
      {"LinkToATextNotADocument",
       [](const TTempDir& dir, const std::string&) {
         // The link's own name ends in .pdf, but the text file behind it is what must be judged.
         // The relative target is resolved from the link's folder.
         WriteFile(dir / "notes.txt", "shopping list\n");
         fs::create_symlink("notes.txt", dir / "link.pdf");
         return dir / "link.pdf";
       },
       "-1 is not a PDF document; not replaced", true},
      // The listed image is named as such, whatever else is asked.
      {"TheListedImageWhereOnlyDocumentsGo", [](const TTempDir&, const std::string& image) { return image; },
       "-1 would overwrite the listed image IMAGE", true},
  };
}

void PrintTo(const TOutputCase& c, std::ostream* os) { *os << c.Name; }

class OutputFailure : public ::testing::TestWithParam<TOutputCase> {};

// A refused output must leave everything alone, so both the names and the bytes of the files are
// compared, including those of the listed image.
TEST_P(OutputFailure, IsReportedWithItsReason) {
  const TOutputCase& c = GetParam();
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 500));
  // Must come before the two snapshots, since it creates the files and links the row needs.
  const std::string output = c.Output(dir, image);
  const auto before = dir.Names();
  const auto contents = Contents(dir);

  std::string expected = c.Expected;
  // Puts the real path where the five letters IMAGE stand; rows without the placeholder stay as
  // they are.
  if (size_t at = expected.find("IMAGE"); at != std::string::npos) expected.replace(at, 5, image);
  TConvertOptions options;
  options.ReplaceOnlyDocuments = c.OnlyDocuments;
  EXPECT_EQ(Outcome(ConvertJpegsToPdfReporting({image}, output, options)), expected);
  EXPECT_EQ(dir.Names(), before);
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not the binary
  // contents of the files.
  EXPECT_TRUE(Contents(dir) == contents) << "a file changed";
}

// The prefix Reasons is used twice, but the fixture's name is part of the full test name, so rows
// called Folder in both tables do not clash.
INSTANTIATE_TEST_SUITE_P(Reasons, OutputFailure, ::testing::ValuesIn(OutputCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both halves make the write fail partway, after the output was accepted: the image has 300,000
// bytes, against a limit of 100,000 bytes first and a file system of 64 KB next. The number is
// then -3, not the -1 of an output refused at the start.
TEST(OutputFailures, FullDiskAndFileSizeLimitNameTheSystemsReason) {
  TTempDir dir;
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 300'000));
  const std::string old = "old document";

  // Over the process's file-size limit.
  const std::string output = dir / "out.pdf";
  WriteFile(output, old);
  const std::string limited =
      RunInChildForText([&] { return Outcome(ConvertJpegsToPdfReporting({image}, output)); }, DiskFullAt(100'000));
  EXPECT_EQ(limited, "-3 File too large");
  EXPECT_EQ(ReadFile(output), old);

  // On a file system that is full: a small one of the child's own.
  constexpr const char* kCannotMount = "cannot mount";
  fs::create_directory(dir / "small");
  // The return type is spelled out because the body returns both a character pointer and a string.
  const std::string full = RunInChildForText([&]() -> std::string {
    const std::string small = dir / "small";
    // The order matters. The child first gets a mount namespace of its own, then makes all mounts
    // in it private so that nothing spreads back to the system, and only then mounts. The small
    // file system goes away with the child's namespace.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
      // Skipping inside the child would not reach the parent's test, so the child answers a text
      // that the parent recognises and turns into a skip.
      return kCannotMount;
    }
    // Written after the mount; written before, it would lie hidden underneath it.
    WriteFile(small + "/out.pdf", old);
    std::string outcome = Outcome(ConvertJpegsToPdfReporting({image}, small + "/out.pdf"));
    // Checked here because only the child can see this mount. Problems are appended to the
    // outcome, so the one comparison in the parent catches them too.
    if (ReadFile(small + "/out.pdf") != old) outcome += ", old document lost";
    if (fs::directory_iterator(small)->path().filename() != "out.pdf") outcome += ", left something";
    return outcome;
  });
  if (full == kCannotMount) GTEST_SKIP() << "this system does not let the test mount a small file system";
  EXPECT_EQ(full, "-3 No space left on device");
}

// Two ways of being denied: an existing file that others may read but not write, and a new file in
// a folder that others may not enter.
TEST(OutputFailures, OutputTheUserMayNotWriteNamesTheSystemsReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file another user may not write";
  TTempDir dir;
  // With the folder open to everyone, renaming a new file over theirs.pdf would be allowed. The
  // expected refusal therefore has to come from the mode of the existing file.
  fs::permissions(dir.Path(), fs::perms::all);
  const std::string image = dir / "image.jpg";
  WriteFile(image, JpegFile(64, 48, 3, 500));
  const std::string output = dir / "theirs.pdf";
  WriteFile(output, "their document");
  fs::permissions(output, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::create_directory(dir / "closed");
  fs::permissions(dir / "closed", fs::perms::owner_all);

  for (const std::string& path : {output, dir / "closed/new.pdf"}) {
    const std::string outcome =
        RunInChildForText([&] { return Outcome(ConvertJpegsToPdfReporting({image}, path)); }, BecomeUnprivileged);
    EXPECT_EQ(outcome, "-1 Permission denied") << path;
  }
  // Read by the parent, which is still root.
  EXPECT_EQ(ReadFile(output), "their document");
}

// The images alone add up to 10,000,000,000 bytes, one more than the limit, before a single byte
// of the document's own structure is counted.
TEST(OutputFailures, DocumentPastTheLargestSizeIsRefusedBeforeAnythingIsWritten) {
  TTempDir dir;
  // Two sparse images of 5 GB each: together past 9,999,999,999 bytes. Their
  // image data begins and ends, so only the size refuses them.
  const std::string first = dir / "first.jpg";
  const std::string second = dir / "second.jpg";
  for (const std::string& image : {first, second}) {
    WriteFile(image, JpegHeader(64, 48, 3) + ScanHeader());
    // Extends the file with a hole that takes up next to no disk space. Two bytes are left for the
    // end-of-image marker appended next, which brings the file to exactly 5,000,000,000 bytes.
    ASSERT_EQ(truncate(image.c_str(), 5'000'000'000 - 2), 0);
    std::ofstream(image, std::ios::binary | std::ios::app) << "\xFF\xD9";
  }
  const std::string output = dir / "out.pdf";
  WriteFile(output, "old document");
  const auto before = dir.Names();

  // Should the refusal fail, the child's writing stops at 1 MB.
  const std::string outcome = RunInChildForText(
      [&] {
        // Both calls run under the child's limit. Had either begun to write this much, the limit
        // would have ended it with the system's reason instead of the one about the document's
        // size.
        return Outcome(ConvertJpegsToPdfReporting({first, second}, output)) + ", " +
               std::to_string(ConvertJpegsToPdf({first, second}, output));
      },
      DiskFullAt(1'000'000));
  EXPECT_EQ(outcome, "-3 document larger than 9,999,999,999 bytes, -3");
  EXPECT_EQ(ReadFile(output), "old document");
  EXPECT_EQ(dir.Names(), before);
}

// Progress after each image's data, and a stop between images, on the
// caller's thread.
class ProgressAndStop : public ::testing::Test {
 protected:
  // The sizes are 1,000, 51,000 and 101,000 bytes. As they differ, progress that counted the wrong
  // image's bytes would not fit.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      images.push_back(dir / ("image" + std::to_string(i) + ".jpg"));
      WriteFile(images.back(), JpegFile(64, 48, 3, 1000 + 50'000 * i));
    }
    WriteFile(output, "old document");
    before = dir.Names();
  }

  void ExpectOldDocumentAndNothingBeside() {
    EXPECT_EQ(ReadFile(output), "old document");
    EXPECT_EQ(dir.Names(), before);
  }

  // Must stay declared before output, whose initializer uses it: members are initialized in the
  // order of their declaration.
  TTempDir dir;
  std::vector<std::string> images;
  const std::string output = dir / "out.pdf";
  std::vector<std::string> before;
};

// Each call must name the final size of the document, which is compared with the finished file, so
// the size has to be known before the first image is reported.
TEST_F(ProgressAndStop, ProgressCountsPagesAndBytesOfAKnownWhole) {
  std::vector<TConvertProgress> seen;
  TConvertOptions options;
  options.OnProgress = [&](const TConvertProgress& progress) { seen.push_back(progress); };
  const TConvertReport report = ConvertJpegsToPdfReporting(images, output, options);
  ASSERT_EQ(report.Result, crSuccess) << report.OutputReason;
  const uint64_t size = fs::file_size(output);
  ASSERT_EQ(seen.size(), 3u);
  uint64_t last = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].PagesWritten, i + 1);
    EXPECT_EQ(seen[i].PageCount, 3u);
    EXPECT_EQ(seen[i].DocumentSize, size);
    // BytesWritten is a running total and grows by more than the image, since each page brings
    // some structure of its own. After the third image it must exceed 1,000 + 51,000 + 101,000 =
    // 153,000.
    EXPECT_GT(seen[i].BytesWritten, last + fs::file_size(images[i]));
    last = seen[i].BytesWritten;
  }
  EXPECT_LT(last, size) << "the content objects and the table follow the last image";
  // The lambda is called on the spot, so its folder is gone again once the bytes are read. Equal
  // bytes also mean that neither the progress callback nor the output's path leaves a trace in the
  // document.
  EXPECT_TRUE(ReadFile(output) == [&] {
    TTempDir other;
    EXPECT_EQ(ConvertJpegsToPdf(images, other / "same.pdf"), crSuccess);
    return ReadFile(other / "same.pdf");
  }()) << "the same bytes as the window's call";
}

// With 0 the flag is set before the call; with 1 and 2 it is set between images. With 3 it is set
// after the last image, when only the end of the document is outstanding, and even then the old
// output must survive.
TEST_F(ProgressAndStop, StopBeforeOrBetweenImagesLeavesTheOutputAsItWas) {
  for (size_t stopAfter : {size_t{0}, size_t{1}, size_t{2}, size_t{3}}) {
    std::atomic<bool> stop{stopAfter == 0};
    TConvertOptions options;
    options.StopRequested = &stop;
    options.OnProgress = [&](const TConvertProgress& progress) {
      // Never true for 0, because the count is at least 1 when progress is reported.
      if (progress.PagesWritten == stopAfter) stop = true;
    };
    const TConvertReport report = ConvertJpegsToPdfReporting(images, output, options);
    EXPECT_EQ(report.Result, crWriteFailed) << stopAfter;
    EXPECT_EQ(report.OutputReason, "interrupted") << stopAfter;
    // Checked in every round, as all four share one folder and each relies on the round before
    // having changed nothing.
    ExpectOldDocumentAndNothingBeside();
  }
}

}  // namespace
