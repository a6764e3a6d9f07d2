// SPDX-License-Identifier: MIT
// Showing the box that tells how a conversion ended.
#include "result_message.h"

#include "program_text.h"
#include "windowlogic/outcome_message.h"

namespace win32window {

void ShowResultMessage(HWND owner, pdfassembly::TConvertResult result) {
  const windowlogic::TOutcomeMessage message = windowlogic::OutcomeMessageFor(result);
  const UINT icon = message.Kind == windowlogic::TOutcomeKind::Information ? MB_ICONINFORMATION : MB_ICONERROR;
  MessageBoxW(owner, ProgramText(message.Text).c_str(), ProgramText(message.Caption).c_str(), MB_OK | icon);
}

}  // namespace win32window
