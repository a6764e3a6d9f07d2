// SPDX-License-Identifier: MIT
// Opening the highlighted file for the preview, as a regular file and for a look only.
#include "windowlogic/preview_file.h"

#include <utility>

#include "pdfassembly/file_source.h"
#include "platform/regular_file.h"

namespace windowlogic {

platform::TResult<std::unique_ptr<pdfassembly::TByteSource>> OpenPreviewFile(const std::string& path) {
  platform::TResult<platform::TRegularFile> file = platform::TRegularFile::Open(path, platform::TOpenMode::LookOnly);
  if (!file) return file.Failure();
  return pdfassembly::FileSource(std::move(*file));
}

}  // namespace windowlogic
