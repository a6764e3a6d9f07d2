// The program's standard output and error, as each system gives them: the
// shared code writes UTF-8 text and asks about the terminal through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cli {

// The streams by their customary numbers.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Writes all of text (UTF-8) to stream, however many writes it takes; false on
// a failure.
bool WriteAll(int stream, std::string_view text);

// The system's words for why the last WriteAll failed.
std::string WriteFailureReason();

// Standard output as the system's handle of an open file, for the document
// written there.
std::intptr_t StandardOutputFile();

// Whether stream is a terminal a person watches.
bool IsTerminal(int stream);

// The width of stream's terminal in columns, or 0 when it does not say.
size_t TerminalColumns(int stream);

// Text that takes the cursor back to the start of the line and blanks it.
std::string LineClearing(int stream);

}  // namespace cli
