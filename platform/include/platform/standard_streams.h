// SPDX-License-Identifier: MIT
// The program's standard output and error, as each system gives them: the
// shared code writes UTF-8 text and asks about the terminal through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/result.h"

namespace platform {

enum class TStream { Output, Error };

// Writes all of text (UTF-8) to stream, however many writes it takes. A
// Windows console is written in UTF-16, so that every name shows whatever its
// code page; a file or pipe gets the UTF-8 bytes.
[[nodiscard]] TResult<void> WriteAll(TStream stream, std::string_view text);

// Standard output as the system's handle of an open file, for a document
// written there. Fails, saying so, where the program was started without one
// (Windows: no handle, or an invalid one); a POSIX system always has one, at
// worst a stream whose writes fail.
[[nodiscard]] TResult<TFileHandle> StandardOutputFile();

// Whether stream is a terminal a person watches.
bool IsTerminal(TStream stream);

// The width of stream's terminal in columns, or 0 when it does not say.
size_t TerminalColumns(TStream stream);

// Text that takes the cursor back to the start of the line and blanks it.
std::string LineClearing(TStream stream);

}  // namespace platform
