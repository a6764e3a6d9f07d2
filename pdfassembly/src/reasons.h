// SPDX-License-Identifier: MIT
// The words a person reads for why an image or the output could not be used.
#pragma once

#include <string>

#include "input_file.h"
#include "jpeg_probe_file.h"

namespace pdfassembly {

// The system's own text for an error code (errno on POSIX systems, a Win32
// error code on Windows), e.g. "No space left on device". Each system's room
// defines it.
std::string SystemReason(int error);
// Why a listed path could not be opened as a regular file, e.g.
// "No such file or directory" or "not a regular file (folder)".
std::string OpenFailureReason(const TOpenFailure& failure);
// Why the header search refused a file, e.g. "not a JPEG file" or
// "1 colour component (greyscale) where 3 or 4 are needed".
std::string ProbeReason(const TProbeOutcome& outcome);

}  // namespace pdfassembly
