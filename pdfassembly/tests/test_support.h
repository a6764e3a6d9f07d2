// SPDX-License-Identifier: MIT
// Fixtures shared by the library's tests: temporary folders, files, JPEG bytes
// and running the real PDF readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace pdfassembly {
struct TConvertReport;
}

namespace testsupport {

namespace fs = std::filesystem;

// A new folder under the system's temporary folder whose name starts with
// prefix (each platform backend's folder makes it).
fs::path MakeTempFolder(const std::string& prefix);

// A fresh folder under the system's temporary folder, removed with its contents.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const fs::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // Names in the folder, sorted: shows anything a conversion left behind.
  std::vector<std::string> Names() const;

 private:
  fs::path path_;
};

// Names in a folder, sorted.
std::vector<std::string> NamesIn(const fs::path& folder);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// The bytes of the given values, each 0 to 255.
std::string Bytes(std::initializer_list<int> values);
// A big-endian 16-bit value as two bytes.
std::string Word(uint16_t value);
// A marker segment: marker, length (counting itself), body.
std::string Segment(uint16_t marker, const std::string& body);
// A frame header segment with the given marker, size and component count.
std::string FrameHeader(uint16_t marker, uint16_t width, uint16_t height, uint8_t components);
// A JPEG file's beginning: start of image, a JFIF APP0 segment, a frame header.
std::string JpegHeader(uint16_t width, uint16_t height, uint8_t components, uint16_t frameMarker = 0xFFC0);
// A whole JPEG file of exactly size bytes: header, then a scan header, zeros
// standing for the image data, and the end-of-image marker as its last two
// bytes (the header is only padded when size leaves no room for the rest).
std::string WholeImage(const std::string& header, size_t size);
// WholeImage of JpegHeader(width, height, components, frameMarker).
std::string JpegFile(uint16_t width, uint16_t height, uint8_t components, size_t size, uint16_t frameMarker = 0xFFC0);
// A start-of-scan segment for three components.
std::string ScanHeader();
// The bytes of a colour profile that passes this program's checks: size bytes
// (at least 132), its size in the first four (big-endian), version 2.1, device
// class "mntr", the colour space ("RGB " or "CMYK") in bytes 16 to 19, the
// signature "acsp", an empty tag table, the rest a pattern of filler.
std::string IccProfile(const std::string& colourSpace, size_t size, char filler = 'p');
// APP2 segments carrying profile in `chunks` pieces of near equal size, each
// "ICC_PROFILE\0", its sequence number (from 1), the count, its piece.
std::string IccSegments(const std::string& profile, size_t chunks = 1);
// One entry of an EXIF image file directory; a SHORT value lies in the first
// two bytes of the four-byte value field.
struct TExifEntry {
  uint16_t Tag;
  uint16_t Type;
  uint32_t Count;
  uint16_t Value;
};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
// The data of an EXIF APP1 segment: "Exif\0\0", a TIFF header in the given byte
// order naming IFD0 at ifdOffset (from the TIFF start), then IFD0 with the
// entries and a zero link to the next directory.
std::string ExifData(bool bigEndian, const std::vector<TExifEntry>& entries, uint32_t ifdOffset = 8);
// An APP1 segment whose EXIF data gives the orientation.
std::string ExifSegment(uint16_t orientation, bool bigEndian = false);
// What ExifMetadataSegment writes. IFD0 holds XResolution and YResolution
// (Across and Down over Denominator), ResolutionUnit (Unit, of type UnitType;
// left out when Unit is 0), Orientation (left out when 0) and the link to the
// EXIF directory, which holds DateTimeOriginal: Taken and a NUL, declared as
// DateCount characters.
struct TExifMetadata {
  uint32_t Across = 72;
  uint32_t Down = 72;
  uint16_t Unit = 2;
  std::string Taken = {};
  uint32_t Denominator = 1;
  uint16_t Orientation = 0;
  bool BigEndian = false;
  uint16_t UnitType = kShortType;
  uint32_t DateCount = 20;
};
// An APP1 segment of EXIF data stating metadata.
std::string ExifMetadataSegment(const TExifMetadata& metadata);
// A JFIF APP0 segment (version 1.2, no thumbnail) stating the densities in
// units (0 only an aspect ratio, 1 dots per inch, 2 per centimetre).
std::string JfifSegment(uint8_t units, uint16_t across, uint16_t down);

// bytes padded with zeros to size.
std::string PaddedTo(std::string bytes, size_t size);

// Path of a file in the folder of JPEGs written by other encoders
// (JPEG_TO_PDF_TESTDATA_DIR, the repository's testdata/ unless set otherwise).
std::string TestData(const std::string& name);
// The result and reason of a run, as one text, so that it can come back from
// a child process.
std::string Outcome(const pdfassembly::TConvertReport& report);

// The rest of this file's fixtures run programs of a POSIX system (cjpeg, the
// PDF readers) or need its processes and limits: POSIX systems only.

// A real JPEG of the given size made by cjpeg from a generated picture.
// options go to cjpeg, e.g. "-progressive" or "-grayscale".
std::string MakeRealJpeg(const TTempDir& dir, const std::string& name, int width, int height,
                         const std::string& options = "");

struct TCommandResult {
  int ExitCode;
  std::string Output;  // standard output and standard error together
};
TCommandResult RunCommand(const std::string& command);
// Quotes text for the shell.
std::string Quoted(const std::string& text);

// Runs body in a child process and answers what it returned, or a value below
// -1000 when the child died. prepare runs in the child first (limits, user).
int RunInChild(const std::function<int()>& body, const std::function<bool()>& prepare = {});
// The same for a body that answers a text; "child died" when it died.
std::string RunInChildForText(const std::function<std::string()>& body, const std::function<bool()>& prepare = {});
// A child's preparation that fills its disk at byte limit: its writes past the
// file-size limit fail with EFBIG instead of raising SIGXFSZ.
std::function<bool()> DiskFullAt(uint64_t limit);
// Runs body in a child process whose disk fills up at byte limit so.
int RunWithDiskFullAt(uint64_t limit, const std::function<int()>& body);
// A conversion run so.
int ConvertWithDiskFullAt(uint64_t limit, const std::vector<std::string>& paths, const std::string& output);
// Checks a document with qpdf --check and pdfinfo: both must accept it, and
// pdfinfo must count pages pages and name the version.
void ExpectReadersAccept(const std::string& pdf, int pages, const std::string& version = "1.2");
// Draws the first page of pdf at dpi with pdftoppm (into folder/poppler-1.ppm)
// and with MuPDF (folder/mupdf.ppm); answers what either said about the
// document, empty when neither complained. MuPDF's own chatter (the page it
// draws, a build without colour management) is no complaint.
std::string DrawingComplaints(const std::string& pdf, const std::string& folder, int dpi);
// Drops to the unprivileged user 65534 in the calling process; false if that fails.
bool BecomeUnprivileged();

}  // namespace testsupport
