// SPDX-License-Identifier: MIT
// The message box that tells the user how a conversion ended.
#pragma once

#include <windows.h>

#include "pdfassembly/convert.h"

namespace win32window {

// Shows the outcome of `result` modally over `owner`, with one OK button.
void ShowResultMessage(HWND owner, pdfassembly::TConvertResult result);

}  // namespace win32window
