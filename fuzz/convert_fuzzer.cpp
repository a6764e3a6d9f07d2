// SPDX-License-Identifier: MIT
// Fuzzes a whole conversion. The input is cut at each "--next-file--" into one
// to four files (a piece that reads "@k" lists file k again instead), which are
// converted into a scratch folder. The answer must be the one the reader gives
// for those bytes: the position of the first file whose header it refuses or
// whose image data never begins, else of the first whose image data never
// ends with an end-of-image marker (found as it is copied), or success with a
// document whose every cross-reference entry points at its object, which
// embeds every file byte for byte and every distinct colour profile once. Whatever the answer, the input files
// are unchanged and nothing but them and the output is left in the folder; on
// anything but success the output path holds what it held before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document_check.h"
#include "fuzz_check.h"
#include "pdfassembly/convert.h"
#include "pdfassembly/jpeg_probe.h"
#include "pdfassembly/jpeg_reader.h"
#include "scratch_folder.h"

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
  const TProbeOutcome header = ReadJpegHeader(source);
  if (header.Verdict != TProbeVerdict::Accepted) return expected;
  const std::optional<TImageData> data = FindImageData(source, header.FrameEnd);
  if (!data) return expected;
  expected.Checked = true;
  expected.Ends = data->End != 0;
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
