// SPDX-License-Identifier: MIT
// The kind, caption and text of the box that tells a conversion's result.
#include "windowlogic/outcome_message.h"

namespace windowlogic {

namespace {

// Every text starts with a carriage return, which a message box shows as an
// empty first line above the message.
constexpr char kLeadingBreak[] = "\r";

TOutcomeMessage ErrorMessage(const std::string& text) { return {TOutcomeKind::Error, "Error", kLeadingBreak + text}; }

}  // namespace

TOutcomeMessage OutcomeMessageFor(pdfassembly::TConvertResult result) {
  switch (result) {
    case pdfassembly::crSuccess:
      return {TOutcomeKind::Information, "Information", std::string(kLeadingBreak) + "Ugurla cevrildi !"};
    case pdfassembly::crBadOutput:
    case pdfassembly::crWriteFailed: return ErrorMessage("Mumkun deyil !");
    default:
      // Any other value is the position of the first unusable picture; a
      // negative one is not expected, but is told the same way rather than lost.
      return ErrorMessage("Sekil seciminde problem yarandi" + std::to_string(result) + ".");
  }
}

}  // namespace windowlogic
