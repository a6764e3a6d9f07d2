// SPDX-License-Identifier: MIT
// The document's bytes: the worked layouts for none, one and two images and for
// each EXIF orientation, checked to the byte, and the cross-reference table past
// 32-bit offsets.
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "testsupport/document_check.h"
#include "testsupport/exif_bytes.h"
#include "testsupport/files.h"
#include "testsupport/jpeg_bytes.h"
#include "testsupport/temp_folder.h"
#include "pdfassembly/convert.h"
#include "pdf_layout.h"

namespace {

using namespace testsupport;
using namespace pdfassembly;

// Reads the cross-reference table at the end of doc and checks that each entry
// points at the first byte of its object's "K 0 obj" line; answers the offsets
// (objects 1 to count, then the offset of "xref").
std::vector<uint64_t> CheckedOffsets(const std::string& doc) {
  std::vector<uint64_t> offsets;
  // Searches from the end, because embedded image bytes come earlier and could happen to hold the
  // same word.
  size_t startxref = doc.rfind("startxref\n");
  EXPECT_NE(startxref, std::string::npos);
  // ASSERT macros need a function returning void, so the early return is written out. A caller
  // comparing offsets then sees an empty list, which fails there too.
  if (startxref == std::string::npos) return offsets;
  // The 10 skips "startxref\n" itself; stoull stops at the newline after the digits.
  uint64_t xref = std::stoull(doc.substr(startxref + 10));
  EXPECT_EQ(doc.compare(xref, 5, "xref\n"), 0);
  std::smatch count;
  // A named copy, since the match results hold iterators into the string searched and count is
  // still read below.
  std::string section = doc.substr(xref);
  EXPECT_TRUE(std::regex_search(section, count, std::regex("^xref\n0 (\\d+)\n")));
  size_t entries = std::stoul(count[1]);
  // An entry is 20 bytes: ten digits of offset, then " 00000 n \n". In the one-image document the
  // heading "xref\n0 6\n" takes 9 bytes, so object 1's entry starts at 1577 + 9 + 20 = 1606.
  size_t line = xref + count.length(0) + 20;  // past the free entry
  // The count in the heading includes the free entry 0, so "0 6" means objects 1 to 5.
  for (size_t k = 1; k < entries; ++k, line += 20) {
    uint64_t offset = std::stoull(doc.substr(line, 10));
    EXPECT_EQ(doc.substr(line + 10, 10), " 00000 n \n");
    std::string objectLine = std::to_string(k) + " 0 obj\n";
    EXPECT_EQ(doc.compare(offset, objectLine.size(), objectLine), 0) << "object " << k;
    offsets.push_back(offset);
  }
  offsets.push_back(xref);
  return offsets;
}

// Writes out.pdf into the same folder as the photos. A failed conversion is recorded but does not
// stop the test, which goes on to compare whatever ReadFile gives.
std::string Converted(const std::vector<std::string>& paths, const TTempDir& dir) {
  std::string output = dir / "out.pdf";
  EXPECT_EQ(ConvertJpegsToPdf(paths, output), crSuccess);
  return ReadFile(output);
}

// Offsets and sizes hold once @JPEG@ has become exactly 1000 bytes of image: object 4 then runs
// from 317 to 1497, 180 bytes of PDF text around the photo. The space at the end of each
// cross-reference entry is part of its 20 bytes, and nothing follows %%EOF, so an editor that
// trims spaces or adds a last newline breaks the tests. The other tests derive their documents
// from this one by replacing exact pieces of it.
const char* const kOneImageDocument = R"(%PDF-1.2
1 0 obj
<<
/Type /Catalog
/Pages 2 0 R
/OpenAction [3 0 R /XYZ -32768 -32768 1 ]
>>
endobj
2 0 obj
<<
/Type /Pages
/Kids [ 3 0 R ]
/Count 1
>>
endobj
3 0 obj
<<
/Type /Page
/Parent 2 0 R
/Resources
<<
/XObject << /Im0 4 0 R >>
/ProcSet [ /PDF /ImageC ]
>>
/MediaBox [ 0 0 640 480 ]
/Contents 5 0 R
>>
endobj
4 0 obj
<<
/Type /XObject
/Subtype /Image
/Name /Im0
/Width 640
/Height 480
/BitsPerComponent 8
/Filter [/DCTDecode]
/ColorSpace /DeviceRGB
/Length 1000 >>
stream
@JPEG@endstream
endobj
5 0 obj
<< /Length 31 >>
stream
q
640 0 0 480 0 0 cm
/Im0 Do
Q
endstream
endobj
xref
0 6
0000000000 65535 f 
0000000009 00000 n 
0000000100 00000 n 
0000000159 00000 n 
0000000317 00000 n 
0000001497 00000 n 
trailer
<<
/Size 6
/Root 1 0 R
>>
startxref
1577
%%EOF)";

TEST(Layout, OneImageToTheByte) {
  TTempDir dir;
  const std::string jpeg = JpegFile(640, 480, 3, 1000);
  WriteFile(dir / "a.jpg", jpeg);
  std::string expected = kOneImageDocument;
  expected.replace(expected.find("@JPEG@"), 6, jpeg);

  std::string doc = Converted({dir / "a.jpg"}, dir);
  // The table and trailer after offset 1577 take 183 bytes, which gives 1760.
  EXPECT_EQ(doc.size(), 1760u);
  EXPECT_EQ(doc, expected);
  EXPECT_EQ(CheckedOffsets(doc), (std::vector<uint64_t>{9, 100, 159, 317, 1497, 1577}));
}

// One 640 × 480 image of 1000 bytes whose EXIF block gives an orientation: the
// page gets a /Rotate line after its MediaBox, and a mirrored image's content
// flips it within the page; everything else is the upright document, moved.
struct TTurnedCase {
  const char* Name;
  uint16_t Orientation;
  // The whole line with its newline, or empty where the page must have no /Rotate at all.
  const char* RotateLine;
  // Whether the content stream flips the image left to right; independent of the rotation.
  bool Mirrored;
  std::vector<uint64_t> Offsets;  // objects 1 to 5, then "xref"
  size_t Size;
};

// Has no state of its own; it only carries the parameter, so the cases below share one test body.
class TurnedPage : public ::testing::TestWithParam<TTurnedCase> {};

TEST_P(TurnedPage, ToTheByte) {
  const TTurnedCase& c = GetParam();
  TTempDir dir;
  const std::string jpeg =
      WholeImage(Word(0xFFD8) + ExifSegment(c.Orientation) + FrameHeader(0xFFC0, 640, 480, 3), 1000);
  WriteFile(dir / "a.jpg", jpeg);

  std::string expected = kOneImageDocument;
  expected.replace(expected.find("@JPEG@"), 6, jpeg);
  const std::string mediaBox = "/MediaBox [ 0 0 640 480 ]\n";
  // Goes into object 3 after its start, so objects 1 to 3 keep their offsets and all that follows
  // moves by the length of the line.
  expected.insert(expected.find(mediaBox) + mediaBox.size(), c.RotateLine);
  if (c.Mirrored) {
    // The flipped matrix sends x to 640 - 640x, so the left edge lands at 640 and the right edge
    // at 0, still inside the page. Its line is 3 bytes longer, hence /Length 34 instead of 31.
    const std::string upright = "<< /Length 31 >>\nstream\nq\n640 0 0 480 0 0 cm\n";
    expected.replace(expected.find(upright), upright.size(), "<< /Length 34 >>\nstream\nq\n-640 0 0 480 640 0 cm\n");
  }
  // Pads to ten digits as the table requires. An offset of more than ten digits would make the
  // subtraction wrap; those used here have three or four.
  auto entry = [](uint64_t offset) {
    std::string digits = std::to_string(offset);
    return std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  };
  // Objects 4 and 5 have neighbouring entries of 20 bytes, so one replacement of 40 covers both.
  // This must find the upright document's 317, so it relies on the table not having been touched
  // yet.
  expected.replace(expected.find(entry(317)), 40, entry(c.Offsets[3]) + entry(c.Offsets[4]));
  expected.replace(expected.find("startxref\n1577"), 14, "startxref\n" + std::to_string(c.Offsets[5]));

  std::string doc = Converted({dir / "a.jpg"}, dir);
  EXPECT_EQ(doc, expected);
  EXPECT_EQ(doc.size(), c.Size);
  EXPECT_EQ(CheckedOffsets(doc), c.Offsets);
}

// Offsets follow from the upright case: "/Rotate 180\n" adds 12 bytes and "/Rotate 90\n" 11 from
// object 4 on, and mirroring adds 3 more after object 5. Orientation 5 has both, so "xref" moves
// from 1577 to 1577 + 12 + 3 = 1592 and the size from 1760 to 1775. Values outside 1 to 8 must
// give the upright document unchanged. The last argument names the tests, so each Name may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    ExifOrientations, TurnedPage,
    ::testing::Values(
        TTurnedCase{"Upright1", 1, "", false, {9, 100, 159, 317, 1497, 1577}, 1760},
        TTurnedCase{"Mirrored2", 2, "", true, {9, 100, 159, 317, 1497, 1580}, 1763},
        TTurnedCase{"Rotated180_3", 3, "/Rotate 180\n", false, {9, 100, 159, 329, 1509, 1589}, 1772},
        TTurnedCase{"MirroredRotated180_4", 4, "/Rotate 180\n", true, {9, 100, 159, 329, 1509, 1592}, 1775},
        TTurnedCase{"MirroredRotated270_5", 5, "/Rotate 270\n", true, {9, 100, 159, 329, 1509, 1592}, 1775},
        TTurnedCase{"Rotated90_6", 6, "/Rotate 90\n", false, {9, 100, 159, 328, 1508, 1588}, 1771},
        TTurnedCase{"MirroredRotated90_7", 7, "/Rotate 90\n", true, {9, 100, 159, 328, 1508, 1591}, 1774},
        TTurnedCase{"Rotated270_8", 8, "/Rotate 270\n", false, {9, 100, 159, 329, 1509, 1589}, 1772},
        TTurnedCase{"InvalidZeroIsUpright", 0, "", false, {9, 100, 159, 317, 1497, 1577}, 1760},
        TTurnedCase{"InvalidNineIsUpright", 9, "", false, {9, 100, 159, 317, 1497, 1577}, 1760}),
    [](const auto& info) { return std::string(info.param.Name); });

// An empty list of photos is a success, not an error: the result has just the catalog and an empty
// page tree.
TEST(Layout, NoImagesToTheByte) {
  TTempDir dir;
  std::string doc = Converted({}, dir);
  EXPECT_EQ(doc,
            "%PDF-1.2\n1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n"
            "/OpenAction [3 0 R /XYZ -32768 -32768 1 ]\n>>\nendobj\n"
            "2 0 obj\n<<\n/Type /Pages\n/Kids [ ]\n/Count 0\n>>\nendobj\n"
            "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000100 00000 n \n"
            "trailer\n<<\n/Size 3\n/Root 1 0 R\n>>\nstartxref\n153\n%%EOF");
  EXPECT_EQ(doc.size(), 275u);
}

TEST(Layout, TwoImagesRgbThenCmyk) {
  TTempDir dir;
  const std::string rgb = JpegFile(640, 480, 3, 1000);
  const std::string cmyk = JpegFile(300, 200, 4, 2000);
  WriteFile(dir / "rgb.jpg", rgb);
  WriteFile(dir / "cmyk.jpg", cmyk);

  std::string doc = Converted({dir / "rgb.jpg", dir / "cmyk.jpg"}, dir);
  EXPECT_EQ(doc.size(), 4270u);
  // Objects are grouped by kind, not by photo: pages 3 and 4, images 5 and 6, contents 7 and 8,
  // then "xref". The CMYK image object takes 2206 bytes, 2000 of them the photo; its other text is
  // 26 bytes longer than the RGB one's 180, for the /Decode line and the longer colour space name.
  EXPECT_EQ(CheckedOffsets(doc), (std::vector<uint64_t>{9, 100, 165, 323, 481, 1661, 3867, 3947, 4027}));
  EXPECT_NE(doc.find("/Kids [ 3 0 R 4 0 R ]\n/Count 2\n"), std::string::npos);
  EXPECT_NE(doc.find("3 0 obj\n<<\n/Type /Page\n/Parent 2 0 R\n/Resources\n<<\n"
                     "/XObject << /Im0 5 0 R >>\n/ProcSet [ /PDF /ImageC ]\n>>\n"
                     "/MediaBox [ 0 0 640 480 ]\n/Contents 7 0 R\n"),
            std::string::npos);
  EXPECT_NE(doc.find("/MediaBox [ 0 0 300 200 ]\n/Contents 8 0 R\n"), std::string::npos);
  // Both images are called /Im0, which cannot clash because each page has its own resources. The
  // /Decode array inverts all four CMYK components.
  EXPECT_NE(doc.find("6 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Name /Im0\n/Width 300\n"
                     "/Height 200\n/BitsPerComponent 8\n/Filter [/DCTDecode]\n"
                     "/ColorSpace /DeviceCMYK\n/Decode[1 0 1 0 1 0 1 0]\n/Length 2000 >>\nstream\n" +
                     cmyk + "endstream\nendobj\n"),
            std::string::npos);
  EXPECT_NE(doc.find("trailer\n<<\n/Size 9\n/Root 1 0 R\n>>\nstartxref\n4027\n%%EOF"), std::string::npos);
}

TEST(Layout, SameFileTwiceAndTrailingBytesAreEmbeddedWhole) {
  TTempDir dir;
  // Bytes after the end-of-image marker belong to the file and are embedded too.
  const std::string jpeg = JpegFile(20, 10, 3, 300) + "\xFF\xD9" + "trailing data";
  WriteFile(dir / "a.jpg", jpeg);
  std::string doc = Converted({dir / "a.jpg", dir / "a.jpg"}, dir);
  // The length must count the 15 bytes added after the image, 315 in all, and the stream must hold
  // them unaltered.
  const std::string embedded = "/Length " + std::to_string(jpeg.size()) + " >>\nstream\n" + jpeg + "endstream\n";
  size_t first = doc.find(embedded);
  ASSERT_NE(first, std::string::npos);
  // Starting past the first match proves a second copy: a photo listed twice is stored twice,
  // unlike a colour profile.
  EXPECT_NE(doc.find(embedded, first + 1), std::string::npos);
  // Three objects for each of the two photos, plus the catalog, the page tree and the offset of
  // "xref".
  EXPECT_EQ(CheckedOffsets(doc).size(), 3 * 2 + 3u);
}

TEST(Layout, ContentObjectPaintsTheImageOverThePage) {
  TMemoryStream stream;
  // With one photo, the photo at index 0 has page 3, image 4 and content 5.
  ASSERT_TRUE(WriteContentObject(stream, TObjectNumbers{1}, 0, TJpegInfo{false, 640, 480}));
  EXPECT_EQ(stream.Bytes(),
            "5 0 obj\n<< /Length 31 >>\nstream\nq\n640 0 0 480 0 0 cm\n/Im0 Do\nQ\nendstream\nendobj\n");
  EXPECT_EQ(stream.Position(), stream.Bytes().size());
}

// An RGB-coded image's dictionary differs from any other only by the line
// that tells readers not to transform its colours, right after the filter.
TEST(Layout, RgbCodedImageDictionary) {
  TJpegInfo info{false, 640, 480};
  TMemoryStream plain, rgb;
  ASSERT_TRUE(WriteImageObjectStart(plain, TObjectNumbers{1}, 0, info, 1000));
  info.IsRgbCoded = true;
  ASSERT_TRUE(WriteImageObjectStart(rgb, TObjectNumbers{1}, 0, info, 1000));
  std::string expected = plain.Bytes();
  // Inserting before /ColorSpace is what puts the line straight after /Filter.
  expected.insert(expected.find("/ColorSpace"), "/DecodeParms [<< /ColorTransform 0 >>]\n");
  EXPECT_EQ(rgb.Bytes(), expected);
  // Checked literally as well, since the comparison above would still pass if both dictionaries
  // were wrong in the same way.
  EXPECT_EQ(plain.Bytes(),
            "4 0 obj\n<<\n/Type /XObject\n/Subtype /Image\n/Name /Im0\n/Width 640\n/Height 480\n"
            "/BitsPerComponent 8\n/Filter [/DCTDecode]\n/ColorSpace /DeviceRGB\n/Length 1000 >>\nstream\n");
}

// Lengths no placement makes (a reader's limit is far below) are still
// written as plain numbers, without undefined behaviour.
TEST(Layout, LengthsPastAnyPageAreWrittenPlainly) {
  // Starts from an ordinary frame of 640 x 480 and spoils three members. Converting a double to an
  // integer type that cannot hold it is undefined in C++, so the writer has to bound such values
  // first: 1e300 comes out as 1e14 with its sign kept, and NaN as 0.
  TPageFrame frame = PixelFrame(TJpegInfo{false, 640, 480});
  frame.PageWidth = 1e300;
  frame.PageHeight = -1e300;
  frame.ImageX = std::numeric_limits<double>::quiet_NaN();
  TMemoryStream stream;
  ASSERT_TRUE(WritePageObject(stream, TObjectNumbers{1}, 0, TJpegInfo{false, 640, 480}, frame));
  ASSERT_TRUE(WriteContentObject(stream, TObjectNumbers{1}, 0, TJpegInfo{false, 640, 480}, frame));
  EXPECT_NE(stream.Bytes().find("/MediaBox [ 0 0 100000000000000 -100000000000000 ]\n"), std::string::npos)
      << stream.Bytes();
  EXPECT_NE(stream.Bytes().find("640 0 0 480 0 0 cm\n"), std::string::npos) << stream.Bytes();
}

TEST(Layout, XrefOffsetsPast32BitsKeepAllTenDigits) {
  TMemoryStream stream;
  // The offsets straddle the limits: 2147483648 is one past a signed 32-bit integer, the next is
  // past an unsigned one, and 9999999999 is the largest that fits ten digits. The count of 4
  // leaves out the final 123, so the heading reads "0 5" with the free entry.
  const std::vector<uint64_t> offsets = {9, 2'147'483'648, 4'294'967'296 + 17, 9'999'999'999, 123};
  ASSERT_TRUE(WriteXrefTable(stream, offsets, 4));
  EXPECT_EQ(stream.Bytes(),
            "xref\n0 5\n0000000000 65535 f \n0000000009 00000 n \n2147483648 00000 n \n"
            "4294967313 00000 n \n9999999999 00000 n \n");
}

TEST(Layout, XrefOffsetBeyondTenDigitsFailsAndWritesNothing) {
  TMemoryStream stream;
  // The first offset would fit, yet not even the heading may appear: a table is written whole or
  // not at all. The failure stays with the stream, so later writes to it fail too.
  EXPECT_FALSE(WriteXrefTable(stream, {9, 10'000'000'000}, 2));
  EXPECT_EQ(stream.Bytes(), "");
  EXPECT_FALSE(stream.Good());
  EXPECT_FALSE(WriteText(stream, "more"));
}

// ---- Colour profiles: each distinct profile once, after the content
// objects, in order of first use; such a document begins %PDF-1.3.

TEST(Layout, OneImageWithAProfileToTheByte) {
  TTempDir dir;
  const std::string profile = IccProfile("RGB ", 200);
  // The profile is split over two segments, so the 200 bytes expected in object 6 must have been
  // joined again.
  const std::string jpeg = WholeImage(Word(0xFFD8) + IccSegments(profile, 2) + FrameHeader(0xFFC0, 640, 480, 3), 1000);
  WriteFile(dir / "a.jpg", jpeg);

  std::string expected = kOneImageDocument;
  // Insists that the piece is there, so a change to the template cannot turn a replacement into
  // nothing. The assertion leaves only this lambda; the test itself carries on.
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("@JPEG@", jpeg);
  replace("%PDF-1.2\n", "%PDF-1.3\n");
  // Seven bytes longer than /DeviceRGB, which moves object 5 from 1497 to 1504. The content
  // object's 80 bytes put the profile at 1584, and its own 277 bytes put "xref" at 1861.
  replace("/ColorSpace /DeviceRGB\n", "/ColorSpace [/ICCBased 6 0 R]\n");
  replace("endobj\nxref\n0 6\n", "endobj\n6 0 obj\n<<\n/N 3\n/Alternate /DeviceRGB\n/Length 200 >>\nstream\n" +
                                     profile + "endstream\nendobj\nxref\n0 7\n");
  replace("0000001497 00000 n \n", "0000001504 00000 n \n0000001584 00000 n \n");
  replace("/Size 6", "/Size 7");
  replace("startxref\n1577", "startxref\n1861");

  const std::string doc = Converted({dir / "a.jpg"}, dir);
  EXPECT_EQ(doc, expected);
  EXPECT_EQ(doc.size(), 2064u);
  EXPECT_EQ(CheckedOffsets(doc), (std::vector<uint64_t>{9, 100, 159, 317, 1504, 1584, 1861}));
}

// Photos, each with the profile named by a letter (or none), and the profiles
// the document must hold.
struct TProfileListCase {
  const char* Name;
  std::vector<std::pair<char, bool>> Photos;  // the profile's letter ('-': none), whether CMYK
  std::vector<std::string> ColourSpaceLines;  // of each image object, in order
  std::string Header;
};

// GoogleTest prints parameters through this overload; without it a failure would show the struct
// as raw bytes.
void PrintTo(const TProfileListCase& c, std::ostream* os) { *os << c.Name; }

class ProfileList : public ::testing::TestWithParam<TProfileListCase> {};

TEST_P(ProfileList, EmbedsEachDistinctProfileOnce) {
  const TProfileListCase& c = GetParam();
  TTempDir dir;
  std::vector<std::string> paths;
  std::vector<TExpectedImage> expected;
  for (size_t i = 0; i < c.Photos.size(); ++i) {
    const auto [letter, cmyk] = c.Photos[i];
    // Letters x and y stand for profiles that fail the checks: the page is as without one.
    const std::string space = letter == 'x' ? "GRAY" : cmyk ? "CMYK" : "RGB ";
    // The size depends on the letter too: 'a' gives 306 bytes, 'b' 300 and 'c' 301, so different
    // letters never yield equal profiles. An ICC header alone takes 128 bytes, so the 127 of 'y'
    // cannot hold one.
    const size_t size = letter == 'y' ? 127 : 300 + static_cast<size_t>(letter) % 7;
    const std::string profile = letter == '-' ? "" : IccProfile(space, size, letter);
    const std::string path = dir / ("photo" + std::to_string(i) + ".jpg");
    // Each photo splits its profile differently: equal bytes are what count.
    WriteFile(path, WholeImage(Word(0xFFD8) + (profile.empty() ? "" : IccSegments(profile, i + 1)) +
                                   FrameHeader(0xFFC0, 64, 48, cmyk ? 4 : 3),
                               2000 + 100 * i));
    paths.push_back(path);
    // A rejected profile does not fail the conversion; the photo is expected with no profile, as
    // for '-'.
    const bool valid = letter != '-' && letter != 'x' && letter != 'y';
    expected.push_back({path, 64, 48, cmyk, valid ? profile : ""});
  }
  const std::string output = dir / "out.pdf";
  ASSERT_EQ(ConvertJpegsToPdf(paths, output), crSuccess);
  EXPECT_EQ(CheckDocument(output, expected), "");
  const std::string doc = ReadFile(output);
  EXPECT_EQ(doc.substr(0, 9), c.Header);
  size_t at = 0;
  for (const std::string& line : c.ColourSpaceLines) {
    // Each search begins after the previous match, so the lines must come in photo order. Matching
    // from /Filter through to /Length leaves no room for an extra line between them.
    at = doc.find("/Filter [/DCTDecode]\n" + line + "/Length ", at);
    EXPECT_NE(at, std::string::npos) << line;
    // Without this, the increment would wrap npos to 0 and the next line would be sought from the
    // start of the document.
    if (at == std::string::npos) break;
    ++at;
  }
}

const std::string kRgb = "/ColorSpace /DeviceRGB\n";
const std::string kCmyk = "/ColorSpace /DeviceCMYK\n/Decode[1 0 1 0 1 0 1 0]\n";
// A CMYK image needs its /Decode line whether its colours come from a profile or from the device
// space.
std::string Icc(int object, bool cmyk = false) {
  return "/ColorSpace [/ICCBased " + std::to_string(object) + " 0 R]\n" + (cmyk ? "/Decode[1 0 1 0 1 0 1 0]\n" : "");
}

// With n photos the profiles start at object 3 + 3n: 9 for two photos, 12 for three. In the
// first-use case 'b' is met first and takes 12, 'a' takes 13, and the third photo refers back to
// 12. Where no profile is embedded, even if a photo carried a rejected one, the header stays at
// 1.2.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileList,
    ::testing::Values(
        TProfileListCase{"NoneAtAll", {{'-', false}, {'-', true}}, {kRgb, kCmyk}, "%PDF-1.2\n"},
        TProfileListCase{"SameProfileTwice", {{'a', false}, {'a', false}}, {Icc(9), Icc(9)}, "%PDF-1.3\n"},
        TProfileListCase{
            "InOrderOfFirstUse", {{'b', false}, {'a', false}, {'b', false}}, {Icc(12), Icc(13), Icc(12)}, "%PDF-1.3\n"},
        TProfileListCase{"OnlyTheSecondHasOne", {{'-', false}, {'a', false}}, {kRgb, Icc(9)}, "%PDF-1.3\n"},
        TProfileListCase{"CmykKeepsItsDecode", {{'c', true}, {'-', true}}, {Icc(9, true), kCmyk}, "%PDF-1.3\n"},
        TProfileListCase{"WrongColourSpaceIsLeftOut", {{'x', false}}, {kRgb}, "%PDF-1.2\n"},
        TProfileListCase{"TooShortIsLeftOut", {{'y', true}}, {kCmyk}, "%PDF-1.2\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
