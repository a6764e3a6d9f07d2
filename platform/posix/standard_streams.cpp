// SPDX-License-Identifier: MIT
// Standard output and error on POSIX systems: bytes written as they are, the
// terminal asked with ioctl and cleared with an escape sequence.
#include "platform/standard_streams.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace platform {
namespace {

int DescriptorOf(TStream stream) { return stream == TStream::Output ? STDOUT_FILENO : STDERR_FILENO; }

}  // namespace

TResult<void> WriteAll(TStream stream, std::string_view text) {
  return WriteAll(DescriptorOf(stream), text.data(), text.size());
}

TResult<TFileHandle> StandardOutputFile() { return TFileHandle{STDOUT_FILENO}; }

bool IsTerminal(TStream stream) { return isatty(DescriptorOf(stream)) == 1; }

size_t TerminalColumns(TStream stream) {
  winsize size{};
  return ioctl(DescriptorOf(stream), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

std::string LineClearing(TStream) { return "\r\033[K"; }

}  // namespace platform
