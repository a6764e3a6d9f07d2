// SPDX-License-Identifier: MIT
// How the window tells the user the result of a conversion: the box's kind,
// caption and text, the same in either window.
#pragma once

#include <string>

#include "pdfassembly/convert.h"

namespace windowlogic {

enum class TOutcomeKind { Error, Information };

struct TOutcomeMessage {
  TOutcomeKind Kind = TOutcomeKind::Error;
  std::string Caption;  // "Error" or "Information"
  std::string Text;     // plain ASCII, starting with a carriage return
};

// The message for one result of ConvertJpegsToPdf.
TOutcomeMessage OutcomeMessageFor(pdfassembly::TConvertResult result);

}  // namespace windowlogic
