// SPDX-License-Identifier: MIT
// Fuzzes a whole conversion. The input is cut at each "--next-file--" into one
// to four files (a piece that reads "@k" lists file k again instead), which are
// converted into a scratch folder. The answer must be the one the reader gives
// for those bytes: the position of the first file whose header it refuses or
// whose image data never begins, else of the first whose image data never
// ends with an end-of-image marker (both read byte by byte here, beside the
// library's own reading), or success with a
// document whose every cross-reference entry points at its object, which
// embeds every file byte for byte and every distinct colour profile once. Whatever the answer, the input files
// are unchanged and nothing but them and the output is left in the folder; on
// anything but success the output path holds what it held before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "pdfassembly/convert.h"
#include "pdfassembly/jpeg_probe.h"
#include "pdfassembly/jpeg_reader.h"
#include "scratch_folder.h"
#include "testsupport/document_check.h"

namespace {

constexpr std::string_view kSeparator = "--next-file--";
constexpr size_t kMaxFiles = 4;
const std::string kOldDocument = "the user's old document\n";

std::vector<std::string_view> SplitIntoFiles(std::string_view input) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < kMaxFiles) {
    size_t cut = input.find(kSeparator);
    if (cut == std::string_view::npos) break;
    pieces.push_back(input.substr(0, cut));
    input.remove_prefix(cut + kSeparator.size());
  }
  pieces.push_back(input);
  return pieces;
}

// The index of an earlier file when piece i reads "@k" with k < i.
int RepeatedFile(std::string_view piece, size_t i) {
  if (piece.size() != 2 || piece[0] != '@' || piece[1] < '0') return -1;
  size_t k = static_cast<size_t>(piece[1] - '0');
  return k < i ? static_cast<int>(k) : -1;
}

// Where the image data begins, just past the first whole start-of-scan
// segment after the frame header, read byte by byte as the JPEG standard
// lays markers out: what the library's reader finds there is tested against
// this plain reading, not against itself. Nothing when the data never begins.
std::optional<size_t> PlainImageStart(std::string_view bytes, size_t frameEnd) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  size_t p = frameEnd;
  for (;;) {
    if (p >= bytes.size() || at(p) != 0xFF) return std::nullopt;
    do {
      if (++p >= bytes.size()) return std::nullopt;
    } while (at(p) == 0xFF);  // fill bytes
    const uint8_t marker = at(p++);
    if (marker == 0xD9) return std::nullopt;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (p + 2 > bytes.size()) return std::nullopt;
    const size_t length = static_cast<size_t>(at(p) << 8 | at(p + 1));
    if (length < 2 || length > bytes.size() - p) return std::nullopt;
    p += length;
    if (marker == 0xDA) return p;
  }
}

// Whether the image data from start ends with an end-of-image marker, read
// byte by byte: a stuffed zero, a restart marker and the markers that stand
// alone belong to the coded data; fill bytes may come before any marker; any
// other marker's segment is stepped over by its length (one below two steps
// over nothing), so that FF D9 inside it never counts.
bool PlainImageEnds(std::string_view bytes, size_t start) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  if (bytes.size() >= start + 2 && at(bytes.size() - 2) == 0xFF && at(bytes.size() - 1) == 0xD9) return true;
  size_t i = start;
  while (i < bytes.size()) {
    if (at(i) != 0xFF) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < bytes.size() && at(j) == 0xFF) ++j;
    if (j >= bytes.size()) return false;
    const uint8_t marker = at(j);
    if (marker == 0xD9) return true;
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      i = j + 1;
      continue;
    }
    if (j + 2 >= bytes.size()) return false;
    const size_t length = static_cast<size_t>(at(j + 1) << 8 | at(j + 2));
    i = length < 2 ? j + 3 : j + 1 + length;
  }
  return false;
}

// What the reader says of one file's bytes: whether its check passes, whether
// its image data ends, and what its page holds.
struct TExpectedFile {
  bool Checked = false;
  bool Ends = false;
  testsupport::TExpectedImage Image;
};

TExpectedFile Expect(const std::string& path, std::string_view bytes) {
  using namespace pdfassembly;
  TExpectedFile expected;
  expected.Image.Path = path;
  const TMemoryBytes source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const TJpegHeader header = ReadJpegHeader(source);
  if (header.Verdict != TProbeVerdict::Accepted) return expected;
  const std::optional<size_t> start = PlainImageStart(bytes, static_cast<size_t>(header.FrameEnd));
  if (!start) return expected;
  expected.Checked = true;
  expected.Ends = PlainImageEnds(bytes, *start);
  expected.Image.Width = *header.Width;
  expected.Image.Height = *header.Height;
  expected.Image.IsCmyk = header.Components == 4;
  if (header.Profile) {
    for (const TIccChunk& chunk : header.Profile->Chunks) {
      expected.Image.Profile += bytes.substr(chunk.Offset, chunk.Length);
    }
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pdfassembly;
  static const TScratchFolder folder;
  folder.Clear();

  const std::vector<std::string_view> pieces =
      SplitIntoFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> paths, contents, names;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (int k = RepeatedFile(pieces[i], i); k >= 0) {
      paths.push_back(paths[static_cast<size_t>(k)]);
      contents.push_back(contents[static_cast<size_t>(k)]);
      continue;
    }
    const std::string name = "image" + std::to_string(i) + ".jpg";
    paths.push_back(folder.Write(name, reinterpret_cast<const uint8_t*>(pieces[i].data()), pieces[i].size()));
    contents.emplace_back(pieces[i]);
    names.push_back(name);
  }
  // Half of the runs replace an old document, half create a new one.
  const std::string output = folder / "out.pdf";
  const bool hadOldDocument = size % 2 == 1;
  if (hadOldDocument) {
    folder.Write("out.pdf", reinterpret_cast<const uint8_t*>(kOldDocument.data()), kOldDocument.size());
  }

  // What the reader says of each file, in list order: the check refuses the
  // first whose header it refuses or whose image data does not end.
  std::vector<testsupport::TExpectedImage> expected;
  TConvertResult firstRefused = crSuccess;
  for (size_t i = 0; i < paths.size(); ++i) {
    const TExpectedFile file = Expect(paths[i], contents[i]);
    if (!file.Checked || !file.Ends) {
      firstRefused = static_cast<TConvertResult>(i);
      break;
    }
    expected.push_back(file.Image);
  }

  const TConvertResult result = ConvertJpegsToPdf(paths, output);
  FUZZ_CHECK(result == firstRefused, "answered %d, the header search refuses %d", result, firstRefused);

  std::string bytes;
  if (result == crSuccess) {
    const std::string problem = testsupport::CheckDocument(output, expected);
    FUZZ_CHECK(problem.empty(), "%s", problem.c_str());
  } else if (hadOldDocument) {
    FUZZ_CHECK(TScratchFolder::Read(output, bytes) && bytes == kOldDocument, "the old document changed");
  }
  if (result == crSuccess || hadOldDocument) names.push_back("out.pdf");
  std::sort(names.begin(), names.end());
  FUZZ_CHECK(folder.Names() == names, "the folder holds other files than the inputs and output");
  for (size_t i = 0; i < paths.size(); ++i) {
    FUZZ_CHECK(TScratchFolder::Read(paths[i], bytes) && bytes == contents[i], "input %zu changed", i);
  }
  return 0;
}
