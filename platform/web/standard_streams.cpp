// SPDX-License-Identifier: MIT
// Standard output and error in a browser: the console, never a terminal.
#include "platform/standard_streams.h"

#include "platform/web/web_files.h"

namespace platform {

TResult<void> WriteAll(TStream stream, std::string_view text) {
  WebPrint(stream == TStream::Output ? 1 : 2, text.data(), static_cast<double>(text.size()));
  return {};
}

TResult<TFileHandle> StandardOutputFile() {
  return Failure(TFailureKind::Refused, "a page has no standard output to write a document to");
}

bool IsTerminal(TStream) { return false; }

size_t TerminalColumns(TStream) { return 0; }

std::string LineClearing(TStream) { return "\n"; }

}  // namespace platform
