// SPDX-License-Identifier: MIT
// Document information (--title and its kin), --dry-run and --verbose.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "program_runner.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/posix/pdf_readers.h"
#include "testsupport/posix/shell.h"

namespace clitest {
namespace {

using testsupport::Quoted;
using testsupport::RunCommand;

// The texts pdfinfo reads back are the ones given, in UTF-8, whatever the
// script: ASCII goes in as a literal string (brackets and backslashes
// escaped), anything else as UTF-16 (a character beyond the first 65536 as a
// surrogate pair).
TEST(DocumentInfo, ReadBackByPdfinfoInUtf8) {
  TImageFolder folder;
  const TProgramRun run =
      RunProgram({.Args = {"--title", "Çay üstü 茶 😀", "--author=O'Brien (ed.) \\ co", "--subject", "Bakı",
                           "--keywords", "tea, (summer)", "-o", "out.pdf", "a.jpg", "b.jpg"},
                  .Folder = folder.Path(),
                  .Environment = {"SOURCE_DATE_EPOCH=1781000000"}});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  testsupport::ExpectReadersAccept(folder / "out.pdf", 2);
  const auto info = RunCommand("TZ=UTC pdfinfo -isodates " + Quoted(folder / "out.pdf"));
  EXPECT_NE(info.Output.find("Title:           Çay üstü 茶 😀\n"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("Author:          O'Brien (ed.) \\ co\n"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("Subject:         Bakı\n"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("Keywords:        tea, (summer)\n"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("Producer:        jpeg-to-pdf-cli " JPEG_TO_PDF_VERSION "\n"), std::string::npos)
      << info.Output;
  EXPECT_NE(info.Output.find("CreationDate:    2026-06-09T10:13:20Z\n"), std::string::npos) << info.Output;
}

// SOURCE_DATE_EPOCH is a plain decimal count of seconds or the run is
// refused, document texts or not: a date the build did not ask for must not
// slip in. Set but empty, it is as unset.
TEST(DocumentInfo, MalformedSourceDateEpochRefused) {
  for (const std::string value : {"yesterday", "-1", "+5", " 1781000000", "1781000000 ", "1.5", "0x10", "253402300800",
                                  "99999999999999999999999"}) {
    for (const bool withTitle : {true, false}) {
      TImageFolder folder;
      std::vector<std::string> args = {"-o", "out.pdf", "a.jpg"};
      if (withTitle) args.insert(args.begin(), {"--title", "T"});
      const TProgramRun run =
          RunProgram({.Args = args, .Folder = folder.Path(), .Environment = {"SOURCE_DATE_EPOCH=" + value}});
      EXPECT_EQ(run.ExitStatus, 2) << "'" << value << "'";
      EXPECT_EQ(run.Stderr, "jpeg-to-pdf-cli: SOURCE_DATE_EPOCH: '" + value +
                                "' is not a whole number of seconds from 0 to 253402300799\n");
      EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
    }
  }
  for (const std::string value : {"", "0", "253402300799"}) {
    TImageFolder folder;
    const TProgramRun run = RunProgram({.Args = {"--title", "T", "-o", "out.pdf", "a.jpg"},
                                        .Folder = folder.Path(),
                                        .Environment = {"SOURCE_DATE_EPOCH=" + value}});
    EXPECT_EQ(run.ExitStatus, 0) << "'" << value << "': " << run.Stderr;
  }
}

// Only the texts given are written, and without any the document has no
// information dictionary (it stays the library's, as the command table shows).
TEST(DocumentInfo, OnlyGivenTexts) {
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = {"--author", "Ann", "-o", "out.pdf", "a.jpg"}, .Folder = folder.Path()});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  const std::string document = testsupport::ReadFile(folder / "out.pdf");
  EXPECT_NE(document.find("/Author (Ann)\n"), std::string::npos);
  EXPECT_EQ(document.find("/Title"), std::string::npos);
  EXPECT_NE(document.find("/Info 6 0 R\n"), std::string::npos);
  testsupport::ExpectReadersAccept(folder / "out.pdf", 1);
}

// A dry run checks as a run does and says what it would write, to the byte,
// but writes nothing; what a run would refuse, it refuses with the same status.
TEST(DryRun, ReportsAndWritesNothing) {
  TImageFolder folder;
  const std::vector<std::string> namesBefore = folder.Names();
  const TProgramRun dry =
      RunProgram({.Args = {"-n", "--page-size", "A4", "-o", "out.pdf", "a.jpg", "grey.jpg"}, .Folder = folder.Path()});
  EXPECT_EQ(dry.ExitStatus, 0) << dry.Stderr;
  EXPECT_EQ(dry.Stderr, "");
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
  EXPECT_EQ(folder.Names(), namesBefore);

  const TProgramRun real =
      RunProgram({.Args = {"--page-size", "A4", "-o", "new.pdf", "a.jpg", "grey.jpg"}, .Folder = folder.Path()});
  ASSERT_EQ(real.ExitStatus, 0) << real.Stderr;
  const size_t size = testsupport::ReadFile(folder / "new.pdf").size();
  EXPECT_EQ(dry.Stdout,
            "out.pdf: 2 pages, " + std::to_string(size) + " bytes would be written; nothing written (dry run)\n");

  struct TRefusal {
    std::vector<std::string> Args;
    int Status;
  };
  for (const TRefusal& refusal :
       {TRefusal{{"-n", "-o", "out.pdf", "a.jpg", "notes.txt"}, 1},
        TRefusal{{"-n", "-o", "missing/out.pdf", "a.jpg"}, 3}, TRefusal{{"-n", "-o", "a.jpg", "a.jpg"}, 3},
        TRefusal{{"-n", "-o", "notes.txt", "a.jpg"}, 3}}) {
    const TProgramRun run = RunProgram({.Args = refusal.Args, .Folder = folder.Path()});
    EXPECT_EQ(run.ExitStatus, refusal.Status) << run.Stderr;
    EXPECT_EQ(run.Stdout, "");
  }
  EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
}

// Photos cut short are found at the check, all of them: a run and a dry run
// name each with its reason, exit 1, and write nothing.
TEST(DryRun, NamesEveryCutPhotoAsARunDoes) {
  TImageFolder folder;
  const std::string whole = testsupport::ReadFile(folder / "a.jpg");
  testsupport::WriteFile(folder / "half.jpg", whole.substr(0, whole.size() / 2));
  testsupport::WriteFile(folder / "one-byte-short.jpg", whole.substr(0, whole.size() - 1));
  testsupport::WriteFile(folder / "end-lost.jpg", whole.substr(0, whole.size() - 20));
  testsupport::WriteFile(folder / "with-video.jpg", whole + std::string(5000, 'v'));
  const std::vector<std::string> namesBefore = folder.Names();
  const std::string cut = ": cut short: its image data ends without an end-of-image marker\n";
  for (const bool dryRun : {false, true}) {
    SCOPED_TRACE(dryRun ? "dry run" : "run");
    std::vector<std::string> args = {"-o",           "out.pdf",        "half.jpg",          "a.jpg",
                                     "end-lost.jpg", "with-video.jpg", "one-byte-short.jpg"};
    if (dryRun) args.insert(args.begin(), "-n");
    const TProgramRun run = RunProgram({.Args = args, .Folder = folder.Path()});
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Stderr,
              "jpeg-to-pdf-cli: half.jpg: cut short before its image data\n"
              "jpeg-to-pdf-cli: end-lost.jpg" +
                  cut + "jpeg-to-pdf-cli: one-byte-short.jpg" + cut);
    EXPECT_EQ(run.Stdout, "");
    EXPECT_EQ(testsupport::ReadFile(folder / "out.pdf"), kOldDocument);
    EXPECT_EQ(folder.Names(), namesBefore);
  }
}

TEST(Verbose, OneLineWithPagesBytesAndTime) {
  TImageFolder folder;
  const TProgramRun run = RunProgram({.Args = {"-v", "-o", "out.pdf", "a.jpg", "b.jpg"}, .Folder = folder.Path()});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  const size_t size = testsupport::ReadFile(folder / "out.pdf").size();
  EXPECT_TRUE(std::regex_match(run.Stderr, std::regex("jpeg-to-pdf-cli: out\\.pdf: 2 pages, " + std::to_string(size) +
                                                      " bytes, [0-9]+\\.[0-9]{2} s\n")))
      << run.Stderr;
  EXPECT_EQ(run.Stdout, "");
  // The document is the same as without -v.
  EXPECT_TRUE(testsupport::ReadFile(folder / "out.pdf") == folder.LibraryDocument({"a.jpg", "b.jpg"}));
}

// What the document does otherwise than a photo's file asks is said with -v,
// one line per matter, and only then: a resolution no photo has, a colour
// profile readers would refuse.
TEST(Verbose, SaysWhatOfAPhotoIsIgnored) {
  TImageFolder folder;
  std::string photo = testsupport::ReadFile(folder / "a.jpg");
  const std::string jfif = testsupport::JfifSegment(1, 0, 0);
  std::string link = testsupport::IccProfile("RGB ", 300);
  link.replace(12, 4, "link");
  testsupport::WriteFile(folder / "odd.jpg", photo.insert(2, jfif + testsupport::IccSegments(link)));
  const TProgramRun quiet =
      RunProgram({.Args = {"--dpi", "auto", "-o", "out.pdf", "odd.jpg"}, .Folder = folder.Path()});
  ASSERT_EQ(quiet.ExitStatus, 0) << quiet.Stderr;
  EXPECT_EQ(quiet.Stderr, "");
  const TProgramRun run =
      RunProgram({.Args = {"-v", "--dpi", "auto", "-o", "out.pdf", "odd.jpg"}, .Folder = folder.Path()});
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  const std::vector<std::string> lines = Lines(run.Stderr);
  ASSERT_EQ(lines.size(), 3u) << run.Stderr;
  EXPECT_EQ(lines[0], "jpeg-to-pdf-cli: odd.jpg: JFIF resolution 0 x 0 dpi ignored (only 1 to 100000 dpi is taken)");
  EXPECT_EQ(lines[1],
            "jpeg-to-pdf-cli: odd.jpg: colour profile left out: device class 'link' (only scnr, mntr, prtr"
            " and spac are embedded)");
  EXPECT_TRUE(lines[2].starts_with("jpeg-to-pdf-cli: out.pdf: 1 page, ")) << lines[2];
  const std::string document = testsupport::ReadFile(folder / "out.pdf");
  EXPECT_EQ(document.find("/ICCBased"), std::string::npos);
  EXPECT_NE(document.find("/MediaBox [ 0 0 40 30 ]"), std::string::npos);
  testsupport::ExpectReadersAccept(folder / "out.pdf", 1);
  EXPECT_EQ(testsupport::DrawingComplaints(folder / "out.pdf", folder.Path(), 72), "");
}

}  // namespace
}  // namespace clitest
